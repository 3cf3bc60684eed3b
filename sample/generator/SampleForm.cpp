/*
 * Writes a dialog window as a stream of nested objects through one FormStreamWriter. The form
 * opens first and gets its own properties, then each control is written between its BeginObject
 * and EndObject, and the last EndObject closes the form before the bytes are taken. The small
 * helpers above write groups of properties that several objects share, and pack the two picture
 * files into binary properties.
 */
#include "SampleForm.h"

#include <string_view>

#include "FormStreamWriter.h"
#include "platform/ByteWriter.h"

namespace trovex::sample {

namespace {

// Picture data as an image component stores it: the graphic's class name
// as a short string, then what that class writes of itself (a bitmap adds
// its size before the file, an icon writes just the file).
std::vector<std::uint8_t> PictureData(std::string_view className, const std::vector<std::uint8_t>& file,
                                      bool withSize) {
    ByteWriter out;
    // The length takes one byte, so a class name can have at most 255 characters. For a bitmap, 1
    // + 7 + 4 = 12 bytes precede the file.
    out.U8(static_cast<std::uint8_t>(className.size())).Bytes(className);
    if (withSize) out.U32(static_cast<std::uint32_t>(file.size()));
    out.Bytes(ByteView(file.data(), file.size()));
    return out.Take();
}

// A negative height measures the characters without the line's internal leading: -11 at 96 pixels
// per inch is about 8 points, -16 is 12.
void Font(FormStreamWriter& w, std::string_view colour, int height, std::vector<std::string> style) {
    w.Identifier("Font.Charset", "DEFAULT_CHARSET");
    w.Identifier("Font.Color", colour);
    w.Integer("Font.Height", height);
    w.String("Font.Name", "Arial");
    w.Set("Font.Style", style);
}

void Bounds(FormStreamWriter& w, int left, int top, int width, int height) {
    w.Integer("Left", left);
    w.Integer("Top", top);
    w.Integer("Width", width);
    w.Integer("Height", height);
}

}  // namespace

std::vector<std::uint8_t> BuildSampleForm(const std::vector<std::uint8_t>& bitmapFile,
                                          const std::vector<std::uint8_t>& iconFile) {
    FormStreamWriter w;
    w.BeginObject("TForm1", "Form1");
    w.Integer("Left", 250);
    w.Integer("Top", 180);
    w.Set("BorderIcons", {});
    w.Identifier("BorderStyle", "bsDialog");
    w.String("Caption", "Test program for Trovex");
    // The client size leaves out title bar and border. The frame below ends at 8 + 425 = 433,
    // which leaves the same margin of 8 on the right as on the left.
    w.Integer("ClientHeight", 118);
    w.Integer("ClientWidth", 441);
    w.Identifier("Color", "clBtnFace");
    Font(w, "clWindowText", -11, {});
    w.Boolean("OldCreateOrder", false);
    w.Identifier("Position", "poScreenCenter");
    w.Integer("PixelsPerInch", 96);
    w.Integer("TextHeight", 14);

    // The images and labels lie within this frame by their coordinates only; they are children of
    // the form, not of the bevel.
    w.BeginObject("TBevel", "Bevel1");
    Bounds(w, 8, 8, 425, 73);
    w.Identifier("Shape", "bsFrame");
    w.EndObject();

    w.BeginObject("TImage", "Image1");
    Bounds(w, 18, 14, 35, 36);
    w.Binary("Picture.Data", PictureData("TBitmap", bitmapFile, true));
    w.EndObject();

    w.BeginObject("TLabel", "Label1");
    Bounds(w, 62, 22, 79, 19);
    w.String("Caption", "Welcome!");
    Font(w, "clNavy", -16, {"fsBold"});
    // Keeps the label on the font written above instead of the form's.
    w.Boolean("ParentFont", false);
    w.EndObject();

    w.BeginObject("TImage", "Image2");
    Bounds(w, 391, 16, 32, 32);
    w.Binary("Picture.Data", PictureData("TIcon", iconFile, false));
    w.EndObject();

    w.BeginObject("TLabel", "Label2");
    Bounds(w, 18, 52, 407, 28);
    w.String("Caption",
             "Try out browsing this unspectacular application with Trovex's Browser!\r\n"
             "It contains some \"hidden\" stuff just to demonstrate you what the Grabber does..");
    w.EndObject();

    w.BeginObject("TButton", "Button1");
    Bounds(w, 183, 88, 75, 25);
    // Cancel and Default let Esc and Enter press the button, and a ModalResult of 1 is the usual
    // OK result.
    w.Boolean("Cancel", true);
    w.String("Caption", "&OK");
    w.Boolean("Default", true);
    w.Integer("ModalResult", 1);
    w.Integer("TabOrder", 0);
    // Stored as a name: the loader looks for a published method called this in the form's class.
    w.Identifier("OnClick", "Button1Click");
    w.EndObject();

    w.EndObject();
    return w.Take();
}

}  // namespace trovex::sample
