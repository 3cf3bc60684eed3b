// Finding one resource of a file by type and name, as the system's resource
// functions do: a dialog's icon, bitmap or menu, or a dialog template by the
// name the scan knows it under.
#pragma once

#include <cstdint>
#include <string>

namespace trovex {

class tExeImage;
class tResourceItem;
struct DialogName;

// The resource of standard type `type` named `lookupName` (the form
// ResourceLookupName gives: "#" and the number, or the name; names compare
// without regard to case); nullptr when the file has none.
tResourceItem* FindResource(tExeImage& image, std::uint32_t type, const std::string& lookupName);

// The resource of standard type `type` with the number `id`, or with the
// name `name` (compared without regard to case); nullptr when absent.
tResourceItem* FindResourceById(tExeImage& image, std::uint32_t type, std::uint32_t id);
tResourceItem* FindResourceByName(tExeImage& image, std::uint32_t type, const std::string& name);

// A reference from inside a template: an ordinal or a name.
tResourceItem* FindResource(tExeImage& image, std::uint32_t type, const DialogName& reference);

}  // namespace trovex
