/*
 * Translates between a textual path and an item of the object tree, in both directions. FindItem
 * splits the path into captions and goes down one list per caption, with FindChild choosing the
 * sibling. ItemPathOf walks the tree depth first and joins the path on the way back, escaping and
 * numbering captions in the form that SplitItemPath and FindChild read.
 */
#include "ItemPath.h"

#include <cctype>

#include <exception>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"

namespace trovex {

namespace {

std::string Escaped(const std::string& caption) {
    std::string out;
    for (char c : caption) {
        if (c == '/' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// "caption#k": the caption and k; false when there is no such ending.
bool SplitNumber(const std::string& part, std::string& caption, std::size_t& k) {
    std::size_t hash = part.rfind('#');
    // At most 10 characters may remain from the "#" on, so nine digits: k stays at or below
    // 999999999 and cannot overflow even a 32-bit size_t.
    if (hash == std::string::npos || hash + 1 == part.size() || part.size() - hash > 10) return false;
    k = 0;
    for (std::size_t i = hash + 1; i < part.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(part[i]))) return false;
        k = k * 10 + static_cast<std::size_t>(part[i] - '0');
    }
    caption = part.substr(0, hash);
    return k >= 1;
}

tExeObjItem* FindChild(tExeObjList& list, const std::string& part) {
    for (tExeObjItem* item : list.GetItems())
        if (item->GetName() == part) return item;
    std::string caption;
    std::size_t k = 0;
    if (!SplitNumber(part, caption, k)) return nullptr;
    // k drops only at a sibling whose caption matches, since && skips the decrement otherwise. For
    // "A#2" the first A brings k to 1 and the second to 0, which picks it.
    for (tExeObjItem* item : list.GetItems())
        if (item->GetName() == caption && --k == 0) return item;
    return nullptr;
}

}  // namespace

std::vector<std::string> SplitItemPath(const std::string& path) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        // A backslash before any other character, or at the end of the path, is kept as an
        // ordinary character.
        if (c == '\\' && i + 1 < path.size() && (path[i + 1] == '/' || path[i + 1] == '\\')) {
            parts.back() += path[++i];
        } else if (c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

tExeObjItem* FindItem(tExeObjList& top, const std::string& path) {
    tExeObjList* list = &top;
    tExeObjItem* item = nullptr;
    for (const std::string& part : SplitItemPath(path)) {
        if (!list) return nullptr;
        item = FindChild(*list, part);
        if (!item) return nullptr;
        list = item->IsList() ? item->GetList() : nullptr;
    }
    return item;
}

tExeObjItem* FindImageItem(tExeImage& image, const std::string& path) {
    try {
        return FindItem(*image.GetResources(), path);
    } catch (const std::exception&) {
        if (!image.ResourceList) return nullptr;
        return FindItem(*image.ResourceList, path);
    }
}

std::string ItemPathOf(tExeObjList& top, tExeObjItem& item) {
    // The tree is searched: an image's owner is the hidden list of all
    // images, not the group that shows it.
    std::vector<std::string> captions;
    for (tExeObjItem* node : top.GetItems()) captions.push_back(node->GetName());
    std::size_t i = 0;
    for (tExeObjItem* node : top.GetItems()) {
        const std::string& caption = captions[i++];
        std::size_t index = 0;
        // Counts this caption among the siblings up to and including the current one: for A, B, A
        // the third gets index 2 and becomes "A#2", while the first stays "A".
        for (std::size_t k = 0; k < i; ++k)
            if (captions[k] == caption) ++index;
        std::string part = Escaped(caption);
        if (index > 1) part += "#" + std::to_string(index);
        if (node == &item) return part;
        if (node->IsList()) {
            std::string below = ItemPathOf(*node->GetList(), item);
            if (!below.empty()) return part + "/" + below;
        }
    }
    return {};
}

}  // namespace trovex
