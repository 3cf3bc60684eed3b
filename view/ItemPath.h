// Items of the object tree named by the path of their captions, as
// `trovex-cli dump` prints them, joined by "/": "Version/1",
// "Icon/MAINICON/32 X 32 16 Colors". A "/" or "\" inside a caption is
// written "\/" or "\\"; "#k" after a caption picks the k-th (from 1) of the
// siblings that share it.
#pragma once

#include <string>
#include <vector>

namespace trovex {

class tExeImage;
class tExeObjItem;
class tExeObjList;

// The captions of `path`, escapes resolved; a trailing "#k" stays on its
// caption.
std::vector<std::string> SplitItemPath(const std::string& path);

// The item `path` names below `top`, or nullptr. A caption is first taken
// as it stands (the first sibling of that caption); only when no sibling
// has it does a trailing "#k" count as the sibling number. May throw
// eExeError while it reads a damaged list.
tExeObjItem* FindItem(tExeObjList& top, const std::string& path);

// The item `path` names in the object tree of `image`. A damaged resource
// list is searched as far as it was read before the damage.
tExeObjItem* FindImageItem(tExeImage& image, const std::string& path);

// The path that names `item` below `top` (with "#k" where its caption
// repeats among its siblings); empty when the tree below `top` does not
// hold it. Icon and cursor images are found below their groups.
std::string ItemPathOf(tExeObjList& top, tExeObjItem& item);

}  // namespace trovex
