#include "DialogFonts.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include "exeimage/DialogTemplate.h"
#include "platform/Text.h"

namespace trovex {

namespace {

// Debian's fonts-wine package: outline and bitmap faces with the names and
// metrics of the classic Windows dialog fonts.
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* kWineFonts[] = {
    "ms_sans_serif.ttf", "tahoma.ttf", "tahomabd.ttf", "system.ttf",
    "courier.ttf",       "small_fonts.ttf", "marlett.ttf", "symbol.ttf", "wingding.ttf",
};

// The bitmap face of MS Sans Serif holds one size here, the 8-point cell of
// 13 pixels; larger sizes are drawn with Tahoma, its outline relative.
constexpr int kLargestBitmapSansEm = 12;
// Pointsize value that asks for the message box font instead of a face.
constexpr std::uint16_t kMessageBoxFontSize = 0x7FFF;

bool Registered(const char* family) { return QFontDatabase::hasFamily(family); }

std::string ResolveFace(const std::string& face, int pixels) {
    std::string f = LowerAscii(face);
    if (f == "ms shell dlg 2" || f == "segoe ui" || f == "tahoma") return "Tahoma";
    if (f == "ms shell dlg" || f == "ms sans serif" || f == "microsoft sans serif" || f == "helv") {
        if (pixels <= kLargestBitmapSansEm && Registered("MS Sans Serif")) return "MS Sans Serif";
        return "Tahoma";
    }
    if (f == "ms serif" || f == "tms rmn") return "Liberation Serif";
    return face;
}

std::int16_t Be16(const QByteArray& table, int at) {
    return static_cast<std::int16_t>((static_cast<std::uint8_t>(table[at]) << 8) | static_cast<std::uint8_t>(table[at + 1]));
}

}  // namespace

void DialogFonts::Ensure() {
    static bool done = false;
    if (done) return;
    done = true;
    for (const char* file : kWineFonts) {
        QString path = QString(kWineFontFolder) + file;
        if (QFileInfo::exists(path)) QFontDatabase::addApplicationFont(path);
    }
}

QFont DialogFonts::Font(const std::string& face, int pixels, int weight, bool italic) {
    Ensure();
    QFont font(QString::fromStdString(ResolveFace(face, pixels)));
    font.setPixelSize(pixels > 0 ? pixels : 1);
    // The weight scale of templates (100 thin ... 900 black, 0 for the
    // default) is the one Qt uses.
    if (weight <= 0) weight = 400;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(italic);
    // An explicit (empty) style name keeps a painter from taking the style
    // name of the widget's font ("Regular"), which would override the weight.
    font.setStyleName(QString());
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferFullHinting);
    // Dialogs of that time were drawn without smoothing; the faces carry
    // hand-tuned bitmaps for these sizes (smoothed, Tahoma's bold would not
    // even look bold).
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferMatch | QFont::NoAntialias));
    return font;
}

QFont DialogFonts::TemplateFont(const DialogTemplate& dialog) {
    // 16-bit dialogs were drawn in bold before the 3-D look made the dialog
    // font regular.
    int weight = dialog.Layout == DialogLayout::Win16 ? 700 : 400;
    if (!dialog.HasFont) return Font("System", 16, 700);
    if (dialog.PointSize == kMessageBoxFontSize) return Font("MS Shell Dlg 2", PointsToPixels(8), 400);
    if (dialog.Layout == DialogLayout::Extended && dialog.Weight != 0) weight = dialog.Weight;
    return Font(dialog.FontName, PointsToPixels(dialog.PointSize), weight, dialog.Italic);
}

QFont DialogFonts::CaptionFont() { return Font("Tahoma", PointsToPixels(8), 700); }

QFont DialogFonts::MenuFont() { return Font("Tahoma", PointsToPixels(8), 400); }

int DialogFonts::LineHeight(const QFont& font) {
    QFontInfo info(font);
    bool outline = QFontDatabase::isScalable(info.family(), info.styleName());
    QRawFont raw = QRawFont::fromFont(font);
    QByteArray os2 = raw.fontTable("OS/2");
    QByteArray head = raw.fontTable("head");
    if (outline && os2.size() >= 78 && head.size() >= 20) {
        int unitsPerEm = static_cast<std::uint16_t>(Be16(head, 18));
        int winAscent = static_cast<std::uint16_t>(Be16(os2, 74));
        int winDescent = static_cast<std::uint16_t>(Be16(os2, 76));
        if (unitsPerEm > 0) {
            double em = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
            int ascent = static_cast<int>(std::lround(winAscent * em / unitsPerEm));
            int descent = static_cast<int>(std::lround(winDescent * em / unitsPerEm));
            if (ascent + descent > 0) return ascent + descent;
        }
    }
    QFontMetrics fm(font);
    return fm.ascent() + fm.descent();
}

DialogUnits DialogFonts::Units(const QFont& font) {
    QFontMetrics fm(font);
    int width = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits::FromFontMetrics(width, LineHeight(font));
}

}  // namespace trovex
