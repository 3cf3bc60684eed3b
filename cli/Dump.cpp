// trovex-cli dump FILE: the object tree of an executable with the lines of
// its header and section-table nodes. Scripts compare this text, so its
// layout stays fixed.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "exeimage/ExeImage.h"
#include "exeimage/ResourceItem.h"
#include "platform/FileView.h"

namespace trovex::cli {

namespace {

// Walks the object tree depth first: Node and List call each other, one level deeper each time,
// and append to `out`. Header and section-table nodes are only remembered on the way, since their
// contents are printed after the whole tree.
struct Dumper {
    std::string out;
    std::vector<tExeObjItem*> headers;
    tExeObjItem* table = nullptr;

    void Line(const std::string& s) {
        out += s;
        out += '\n';
    }

    // Writes name, offset and size separated by tabs, indented two blanks per level: a node at
    // depth 2 starts with four.
    void Node(tExeObjItem* node, int depth) {
        std::string indent(2 * static_cast<std::size_t>(depth), ' ');
        std::string name, offset, size;
        try {
            name = node->GetName();
            offset = std::to_string(node->GetOffset());
            size = std::to_string(node->GetSize());
        } catch (const std::exception& e) {
            // The name is read first, so it can still be printed when the offset or size fails.
            // Returning here leaves out the node's children and keeps it out of `headers` and
            // `table`.
            Line(indent + (name.empty() ? "?" : name) + "\t<" + e.what() + ">");
            return;
        }
        Line(indent + name + "\t" + offset + "\t" + size);
        if (node->NodeKind == kNodeHeader) headers.push_back(node);
        if (node->NodeKind == kNodeSectionTable) table = node;
        bool list = false;
        // The node's own line is already written, so a failure below it adds a marker one level
        // deeper and the caller goes on with the next sibling.
        try {
            list = node->IsList();
            if (list) List(node->GetList(), depth + 1);
        } catch (const std::exception& e) {
            Line(indent + "  <" + e.what() + ">");
        }
    }

    void List(tExeObjList* list, int depth) {
        std::vector<tExeObjItem*> items;
        try {
            items = list->GetItems();
        } catch (const std::exception& e) {
            items = list->GetItems();  // what was read before the damage
            Line(std::string(2 * static_cast<std::size_t>(depth), ' ') + "<" + e.what() + ">");
        }
        for (tExeObjItem* item : items) Node(item, depth);
    }
};

}  // namespace

int Dump(int argc, char** argv) {
    if (argc != 1) {
        std::fputs("usage: trovex-cli dump FILE\n", stderr);
        return 2;
    }
    // A file that cannot be opened is a failure, not an empty tree.
    std::string problem = FileOpenProblem(argv[0]);
    if (!problem.empty()) {
        std::fprintf(stderr, "trovex-cli dump: cannot open %s: %s\n", argv[0], problem.c_str());
        return 1;
    }
    // Declared outside the try block so that the text gathered so far outlives the image and can
    // be printed by the handler below.
    Dumper d;
    try {
        tExeImage image(argv[0]);
        tResourceList* top = nullptr;
        try {
            top = image.GetResources();
        } catch (const std::exception& e) {
            // A failed read still leaves the list held by the image, if there is one, to be
            // dumped.
            top = image.ResourceList.get();
            std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        }
        // Has to come before the two sections below: this walk is what fills `headers` and
        // `table`.
        if (top) d.List(top, 0);
        for (tExeObjItem* h : d.headers) {
            d.Line("[" + h->GetName() + "]");
            tStrings lines;
            try {
                h->AssignLVValues(lines);
            } catch (const std::exception& e) {
                lines.push_back(std::string("<") + e.what() + ">");
            }
            for (const auto& l : lines) d.Line(l);
        }
        if (d.table) {
            d.Line("[Object Table]");
            tStrings cells;
            std::string text;
            try {
                d.table->AssignLVTable(cells, text);
            } catch (const std::exception& e) {
                text += std::string("<") + e.what() + ">\r\n";
            }
            // The table text ends its rows in CR LF; the dump's lines end in LF.
            std::string row;
            for (char c : text) {
                if (c == '\r') continue;
                if (c == '\n') {
                    d.Line(row);
                    row.clear();
                } else {
                    row += c;
                }
            }
            // A last row without a line end is still pending here: "A\r\nB" gives A in the loop
            // and B now.
            if (!row.empty()) d.Line(row);
        }
    } catch (const std::exception& e) {
        // Once the file could be opened, a failure prints the partial dump and still exits with 0.
        std::fputs(d.out.c_str(), stdout);
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 0;
    }
    std::fputs(d.out.c_str(), stdout);
    return 0;
}

}  // namespace trovex::cli
