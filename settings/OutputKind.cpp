/*
 * Keeps one table that ties each output kind to its folder name, its settings keys and the
 * AppSettings fields that hold its folder and its switch. Code can loop over the table and reach
 * the fields through the member pointers, or look up one kind by its enum value; default folders
 * are built from the names in it.
 */
#include "OutputKind.h"

#include "SettingsKeys.h"
#include "platform/Text.h"

namespace trovex {

const std::array<OutputKindInfo, kOutputKindCount>& OutputKinds() {
    using K = OutputKind;
    using S = AppSettings;
    // The rows must stand in the order of the enum's values, since KindInfo uses the value as
    // index; a row out of place would give a kind another one's folder and switch.
    static const std::array<OutputKindInfo, kOutputKindCount> kinds = {{
        {K::Bitmaps, "Bitmaps", key::BmpDir, key::SrchBMP, true, &S::BmpDir, &S::SrchBMP},
        {K::Icons, "Icons", key::IcoDir, key::SrchICO, true, &S::IcoDir, &S::SrchICO},
        {K::Cursors, "Cursors", key::CurDir, key::SrchCUR, true, &S::CurDir, &S::SrchCUR},
        {K::AVIs, "AVIs", key::AVIDir, key::SrchAVI, true, &S::AVIDir, &S::SrchAVI},
        {K::JPGs, "JPGs", key::JPGDir, key::SrchJPG, true, &S::JPGDir, &S::SrchJPG},
        {K::Sounds, "Sounds", key::WAVDir, key::SrchWAV, true, &S::WAVDir, &S::SrchWAV},
        {K::WebFiles, "WebFiles", key::HTMDir, key::SrchHTM, true, &S::HTMDir, &S::SrchHTM},
        {K::Exec, "Exec", key::EXEDir, key::SrchEXE, true, &S::EXEDir, &S::SrchEXE},
        {K::Text, "Text", key::TXTDir, key::SrchTXT, true, &S::TXTDir, &S::SrchTXT},
        {K::TLBs, "TLBs", key::TLBDir, key::SrchTLB, true, &S::TLBDir, &S::SrchTLB},
        {K::Strings, "Strings", key::StringDir, key::SrchString, false, &S::StringDir, &S::SrchString},
        {K::Other, "Other", key::RCDataDir, key::SrchRCData, false, &S::RCDataDir, &S::SrchRCData},
        {K::Fonts, "Fonts", key::FontDir, key::SrchFont, true, &S::FontDir, &S::SrchFont},
        {K::Dialogs, "Dialogs", key::DlgDir, key::SrchDlg, false, &S::DlgDir, &S::SrchDlg},
        {K::Menus, "Menus", key::MenuDir, key::SrchMenu, false, &S::MenuDir, &S::SrchMenu},
        {K::Ico2Bmp, "Ico2Bmp", key::IcoBmpDir, key::Ico2Bmp, false, &S::IcoBmpDir, &S::Ico2Bmp},
        {K::BigBMPs, "BigBMPs", key::BigBMPDir, key::BigBmpLogic, false, &S::BigBMPDir, &S::BigBmpLogic},
        {K::Disabled, "Disabled", key::DisabledDir, key::SrchDisabled, false, &S::DisabledDir, &S::SrchDisabled},
    }};
    return kinds;
}

// The index is not checked, so `kind` must be a real output kind and not a count or a cast from an
// unchecked number.
const OutputKindInfo& KindInfo(OutputKind kind) { return OutputKinds()[static_cast<std::size_t>(kind)]; }

std::string DefaultKindFolder(const std::string& programFolder, OutputKind kind) {
    // With "/home/ann/" and Bitmaps the joined text is "/home/ann//Bitmaps", hence the pass over
    // runs of '/'.
    return CollapseRuns(programFolder + "/" + KindInfo(kind).Name, '/');
}

}  // namespace trovex
