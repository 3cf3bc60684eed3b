/*
 * Finds the AppSettings member behind a key name and stores a text value in it. The lookup yields
 * a member pointer, and the type of that member decides how the text is read and checked. A
 * refused value is turned away before anything is assigned, so the settings stay as they were.
 */
#include "SettingsFields.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "OutputKind.h"
#include "SettingsFile.h"
#include "SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/Text.h"

namespace trovex {

namespace {

using S = AppSettings;
using Member = std::variant<std::string S::*, bool S::*, std::int32_t S::*, double S::*>;

// The alternative held by Target doubles as the field's type, so a row needs no type tag. Min and
// Max count only for number members; a row without them admits the whole int32_t range.
struct Field {
    const char* Key;
    Member Target;
    std::int32_t Min = INT32_MIN;
    std::int32_t Max = INT32_MAX;
};

// Every field that has a key, except the folders and kind flags, which come
// from the OutputKind table.
const Field kFields[] = {
    {key::SrchDir, &S::SrchDir},
    {key::ExtDefs, &S::ExtDefs},
    {key::LogFile, &S::LogFile},
    {key::ShowMsgs, &S::ShowMsgs},
    {key::NoDupes, &S::NoDupes},
    {key::MaxX, &S::MaxX},
    {key::MaxY, &S::MaxY},
    {key::ScanDFM, &S::ScanDFM},
    {key::SrchVersion, &S::SrchVersion},
    {key::SplitIco, &S::SplitIco},
    {key::SplitGlyph, &S::SplitGlyph},
    {key::HideWarn, &S::HideWarn},
    {key::DirMode, &S::DirMode, 0, kMaxDirMode},
    {key::FilMode, &S::FilMode, 0, kMaxFilMode},
    {key::Cleanup, &S::Cleanup},
    {key::Recycle, &S::Recycle},
    {key::JPGQuality, &S::JPGQuality, 0, kMaxJPGQuality},
    {key::IcoBmpBG, &S::IcoBmpBG},
    {key::Ico3D, &S::Ico3D},
    {key::SaveStrID, &S::SaveStrID},
    {key::SaveFrmText, &S::SaveFrmText},
    {key::SaveFrmBmp, &S::SaveFrmBmp},
    {key::SaveFrmJPG, &S::SaveFrmJPG},
    {key::SaveMnuTxt, &S::SaveMnuTxt},
    {key::AutoScroll, &S::AutoScroll},
    {key::OrgTips, &S::OrgTips},
    {key::ResLang, &S::ResLang, kMinResLang, kMaxResLang},
    {key::ImgSingle, &S::ImgSingle},
    {key::ImagerType, &S::ImagerType, 0, kMaxImagerType},
    {key::WebProxy, &S::WebProxy},
    {key::UpdateURL, &S::UpdateURL},
    {key::UpdateTimeout, &S::UpdateTimeout, 1, kMaxUpdateTimeout},
    {key::LastDirScanned, &S::LastDirScanned},
    {key::LastDirScan, &S::LastDirScan},
    {key::LastDstDir, &S::LastDstDir},
    {key::Server, &S::Server},
    {key::Name, &S::Name},
    {key::Pass, &S::Pass},
    {key::DL_Path, &S::DL_Path},
    {key::NewSrc, &S::NewSrc},
    {key::KBfrom, &S::KBfrom},
    {key::KBTo, &S::KBTo},
    {key::Verbose, &S::Verbose},
    {key::SaveExpand, &S::SaveExpand},
    {key::MsgGaugeCol, &S::MsgGaugeCol},
    {key::GrpGaugeCol, &S::GrpGaugeCol},
    {key::Imager, &S::Imager},
    {key::Port, &S::Port, 1, kMaxPort},
    {key::TLS, &S::TLS},
    {key::CAFile, &S::CAFile},
    {key::Timeout, &S::Timeout, 1, kMaxNewsTimeout},
};

// Returns a copy because the rows for folders and kind flags are built on the spot from the
// OutputKind table. The first match wins, with kFields searched before the kinds.
std::optional<Field> FindField(std::string_view key) {
    for (const Field& f : kFields)
        if (EqualsNoCase(f.Key, key)) return f;
    for (const OutputKindInfo& k : OutputKinds()) {
        if (EqualsNoCase(k.FolderKey, key)) return Field{k.FolderKey, k.Folder};
        if (EqualsNoCase(k.FlagKey, key)) return Field{k.FlagKey, k.Flag};
    }
    return std::nullopt;
}

}  // namespace

bool SetSettingFromText(AppSettings& settings, std::string_view key, std::string_view value) {
    std::optional<Field> field = FindField(key);
    if (!field) return false;
    std::int32_t number = 0;
    // Parsed once for the flag and number branches; text fields ignore the outcome, so "123" is
    // still a valid text.
    bool isNumber = ParseProfileInteger(value, number);
    return std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            // The lambda is instantiated for each member type, and if constexpr discards the
            // branches that would not compile for it, such as assigning a string to a number.
            if constexpr (std::is_same_v<T, std::string>) {
                settings.*member = std::string(value);
                // The same helpers as in LoadSettings, so both lists have one form whichever way
                // they came in: "/a,/b" becomes "/a;/b;", and an empty ExtDefs becomes the default
                // masks.
                if (member == &S::SrchDir) settings.SrchDir = NormalisedSrchDir(settings.SrchDir);
                if (member == &S::ExtDefs) settings.ExtDefs = NormalisedExtDefs(settings.ExtDefs);
            } else if constexpr (std::is_same_v<T, bool>) {
                // A number takes precedence over the words: "2" sets the flag and "0" clears it,
                // while text that is neither a number nor one of the two words is refused.
                if (isNumber)
                    settings.*member = number != 0;
                else if (EqualsNoCase(value, "true") || EqualsNoCase(value, "false"))
                    settings.*member = EqualsNoCase(value, "true");
                else
                    return false;
            } else {
                // Unlike LoadSettings, which swaps a bad number for the start value, this refuses
                // it so the caller can tell: JPGQuality 101 or Port 0 returns false.
                if (!isNumber || number < field->Min || number > field->Max) return false;
                // For a double member the cast widens the integer.
                settings.*member = static_cast<T>(number);
            }
            return true;
        },
        field->Target);
}

}  // namespace trovex
