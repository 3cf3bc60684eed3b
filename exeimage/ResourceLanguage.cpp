/*
 * Turns a language setting or a POSIX locale name into a Windows LANGID, and picks which stored
 * language of a resource best fits it. PreferredLangId interprets the setting and, for the desktop
 * choice, goes through the environment to LangIdFromLocale, which scores the locale table. The
 * resulting LANGID is what ChooseLanguage takes as its preference. Zero runs through all steps as
 * "no preference", so an unknown locale ends in the first stored language.
 */
#include "ResourceLanguage.h"

#include <cstdlib>
#include <string>

#include "platform/Text.h"

namespace trovex {

namespace {

// Locale names and the LANGIDs Windows gives the same language and country.
// A language's first entry is its default when a locale names no country
// or one the table lacks.
const std::vector<LocaleLanguage> kLocales = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"en_NZ", 0x1409},
    {"en_IE", 0x1809}, {"en_ZA", 0x1C09}, {"en_JM", 0x2009}, {"en_BZ", 0x2809}, {"en_TT", 0x2C09},
    {"en_ZW", 0x3009}, {"en_PH", 0x3409}, {"en_IN", 0x4009}, {"en_MY", 0x4409}, {"en_SG", 0x4809},
    {"de_DE", 0x0407}, {"de_CH", 0x0807}, {"de_AT", 0x0C07}, {"de_LU", 0x1007}, {"de_LI", 0x1407},
    {"fr_FR", 0x040C}, {"fr_BE", 0x080C}, {"fr_CA", 0x0C0C}, {"fr_CH", 0x100C}, {"fr_LU", 0x140C},
    {"fr_MC", 0x180C}, {"es_ES", 0x0C0A}, {"es_MX", 0x080A}, {"es_GT", 0x100A}, {"es_CR", 0x140A},
    {"es_PA", 0x180A}, {"es_DO", 0x1C0A}, {"es_VE", 0x200A}, {"es_CO", 0x240A}, {"es_PE", 0x280A},
    {"es_AR", 0x2C0A}, {"es_EC", 0x300A}, {"es_CL", 0x340A}, {"es_UY", 0x380A}, {"es_PY", 0x3C0A},
    {"es_BO", 0x400A}, {"es_SV", 0x440A}, {"es_HN", 0x480A}, {"es_NI", 0x4C0A}, {"es_PR", 0x500A},
    {"es_US", 0x540A}, {"it_IT", 0x0410}, {"it_CH", 0x0810}, {"pt_BR", 0x0416}, {"pt_PT", 0x0816},
    {"nl_NL", 0x0413}, {"nl_BE", 0x0813}, {"sv_SE", 0x041D}, {"sv_FI", 0x081D}, {"da_DK", 0x0406},
    {"nb_NO", 0x0414}, {"nn_NO", 0x0814}, {"fi_FI", 0x040B}, {"is_IS", 0x040F}, {"pl_PL", 0x0415},
    {"cs_CZ", 0x0405}, {"sk_SK", 0x041B}, {"hu_HU", 0x040E}, {"ro_RO", 0x0418}, {"bg_BG", 0x0402},
    {"ru_RU", 0x0419}, {"uk_UA", 0x0422}, {"be_BY", 0x0423}, {"hr_HR", 0x041A}, {"hr_BA", 0x101A},
    {"sr_RS", 0x281A}, {"sr_RS@latin", 0x241A}, {"bs_BA", 0x141A}, {"sl_SI", 0x0424}, {"mk_MK", 0x042F},
    {"sq_AL", 0x041C}, {"el_GR", 0x0408}, {"tr_TR", 0x041F}, {"et_EE", 0x0425}, {"lv_LV", 0x0426},
    {"lt_LT", 0x0427}, {"ca_ES", 0x0403}, {"eu_ES", 0x042D}, {"gl_ES", 0x0456}, {"rm_CH", 0x0417},
    {"lb_LU", 0x046E}, {"mt_MT", 0x043A}, {"ga_IE", 0x083C}, {"gd_GB", 0x0491}, {"cy_GB", 0x0452},
    {"br_FR", 0x047E}, {"oc_FR", 0x0482}, {"co_FR", 0x0483}, {"fy_NL", 0x0462}, {"fo_FO", 0x0438},
    {"kl_GL", 0x046F}, {"se_NO", 0x043B}, {"se_SE", 0x083B}, {"se_FI", 0x0C3B}, {"hsb_DE", 0x042E},
    {"dsb_DE", 0x082E}, {"ar_SA", 0x0401}, {"ar_IQ", 0x0801}, {"ar_EG", 0x0C01}, {"ar_LY", 0x1001},
    {"ar_DZ", 0x1401}, {"ar_MA", 0x1801}, {"ar_TN", 0x1C01}, {"ar_OM", 0x2001}, {"ar_YE", 0x2401},
    {"ar_SY", 0x2801}, {"ar_JO", 0x2C01}, {"ar_LB", 0x3001}, {"ar_KW", 0x3401}, {"ar_AE", 0x3801},
    {"ar_BH", 0x3C01}, {"ar_QA", 0x4001}, {"he_IL", 0x040D}, {"fa_IR", 0x0429}, {"ps_AF", 0x0463},
    {"ur_PK", 0x0420}, {"ur_IN", 0x0820}, {"ckb_IQ", 0x0492}, {"hy_AM", 0x042B}, {"ka_GE", 0x0437},
    {"az_AZ", 0x042C}, {"kk_KZ", 0x043F}, {"ky_KG", 0x0440}, {"uz_UZ", 0x0443}, {"tk_TM", 0x0442},
    {"tg_TJ", 0x0428}, {"tt_RU", 0x0444}, {"mn_MN", 0x0450}, {"zh_CN", 0x0804}, {"zh_TW", 0x0404},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404}, {"ja_JP", 0x0411}, {"ko_KR", 0x0412},
    {"vi_VN", 0x042A}, {"th_TH", 0x041E}, {"lo_LA", 0x0454}, {"km_KH", 0x0453}, {"id_ID", 0x0421},
    {"ms_MY", 0x043E}, {"ms_BN", 0x083E}, {"fil_PH", 0x0464}, {"hi_IN", 0x0439}, {"bn_IN", 0x0445},
    {"bn_BD", 0x0845}, {"pa_IN", 0x0446}, {"gu_IN", 0x0447}, {"or_IN", 0x0448}, {"ta_IN", 0x0449},
    {"te_IN", 0x044A}, {"kn_IN", 0x044B}, {"ml_IN", 0x044C}, {"as_IN", 0x044D}, {"mr_IN", 0x044E},
    {"sa_IN", 0x044F}, {"ne_NP", 0x0461}, {"si_LK", 0x045B}, {"dv_MV", 0x0465}, {"bo_CN", 0x0451},
    {"ug_CN", 0x0480}, {"mi_NZ", 0x0481}, {"af_ZA", 0x0436}, {"zu_ZA", 0x0435}, {"xh_ZA", 0x0434},
    {"st_ZA", 0x0430}, {"tn_ZA", 0x0432}, {"ts_ZA", 0x0431}, {"ve_ZA", 0x0433}, {"am_ET", 0x045E},
    {"sw_KE", 0x0441}, {"ha_NG", 0x0468}, {"yo_NG", 0x046A}, {"ig_NG", 0x0470}, {"rw_RW", 0x0487},
    {"wo_SN", 0x0488},
};

// Older or alternative language codes that locales still use.
struct Alias {
    const char* From;
    const char* To;
};
// Codes must be lower case, since Split compares them after lowering the language. No replacement
// is itself listed as an alias, so the order of the entries does not matter.
const Alias kAliases[] = {{"no", "nb"}, {"iw", "he"}, {"in", "id"}, {"tl", "fil"}};

// A locale name split into its parts: language, country and modifier
// ("sr_RS.UTF-8@latin": "sr", "RS", "latin"); the character set is dropped.
struct LocaleParts {
    // The parts are owned strings, so they remain valid after the name they were cut from is gone.
    std::string Language, Country, Modifier;
};

LocaleParts Split(std::string_view name) {
    LocaleParts p;
    // The modifier is cut off first because it follows the character set; cutting at the dot first
    // would drop "latin" from "sr_RS.UTF-8@latin".
    std::size_t at = name.find('@');
    if (at != std::string_view::npos) {
        p.Modifier = LowerAscii(name.substr(at + 1));
        name = name.substr(0, at);
    }
    // Without a dot, find gives npos and substr keeps the whole name.
    name = name.substr(0, name.find('.'));
    std::size_t underscore = name.find('_');
    p.Language = LowerAscii(name.substr(0, underscore));
    // Language is lowered and country raised, so "DE_at" and "de_AT" split alike. A name without
    // an underscore leaves the country empty.
    if (underscore != std::string_view::npos) p.Country = UpperAscii(name.substr(underscore + 1));
    for (const Alias& a : kAliases)
        if (p.Language == a.From) p.Language = a.To;
    return p;
}

}  // namespace

std::size_t ChooseLanguage(const std::vector<std::int32_t>& stored, std::uint16_t preferred) {
    if (preferred == kFirstStoredLanguage) return 0;
    // Exact matches get a full pass of their own, so a later exact entry beats an earlier
    // relative: with 0x0407 and 0x0807 stored and 0x0807 preferred, the result is 1, not 0. A
    // named entry is -1 and cannot equal an unsigned 16-bit preference.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i] == preferred) return i;
    // Named entries need an explicit test here, because -1 narrowed to 16 bits would have the
    // primary language 0x3FF and could match a preference with those bits.
    for (std::size_t i = 0; i < stored.size(); ++i)
        if (stored[i] != kNamedLanguageEntry &&
            PrimaryLanguage(static_cast<std::uint16_t>(stored[i])) == PrimaryLanguage(preferred))
            return i;
    return 0;
}

std::uint16_t LangIdFromLocale(std::string_view locale) {
    LocaleParts wanted = Split(locale);
    // Split has already lowered the name and removed the character set, so "C.UTF-8" is caught
    // here as well.
    if (wanted.Language.empty() || wanted.Language == "c" || wanted.Language == "posix") return 0;
    // The best entry of the language: country and modifier, else country,
    // else modifier, else the language's first.
    int bestScore = -1;
    std::uint16_t best = 0;
    for (const LocaleLanguage& entry : kLocales) {
        // Table names pass through the same Split as the request, so both sides are compared in
        // the same form.
        LocaleParts known = Split(entry.Locale);
        if (known.Language != wanted.Language) continue;
        // Country outweighs modifier, and two empty modifiers count as equal. For "sr_RS@latin"
        // the plain sr_RS entry scores 2 and sr_RS@latin scores 3, giving 0x241A; for "sr@latin"
        // they score 0 and 1, with the same result.
        int score = (known.Country == wanted.Country ? 2 : 0) + (known.Modifier == wanted.Modifier ? 1 : 0);
        // The strict comparison keeps the earliest entry on a tie, which makes table order matter:
        // "en_XX" scores 1 on every English entry and stays with en_US, 0x0409. Starting from -1
        // lets even a score of 0 win, as for "de@euro".
        if (score > bestScore) {
            bestScore = score;
            best = entry.LangId;
        }
    }
    return best;
}

std::uint16_t DesktopLangId() {
    // The POSIX order for the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset, but the first non-empty one settles the answer even
        // when it maps to 0: LC_ALL=C hides LANG=de_DE.
        if (value && *value) return LangIdFromLocale(value);
    }
    return 0;
}

std::uint16_t PreferredLangId(std::int32_t resLang) {
    if (resLang == kResLangDesktop) return DesktopLangId();
    // The range is tested before narrowing; otherwise 66569 (0x10409) would be cut down to 0x0409
    // and pass for US English.
    if (resLang > 0 && resLang <= 0xFFFF) return static_cast<std::uint16_t>(resLang);
    return kFirstStoredLanguage;
}

// Returns the table itself, not a copy, so its order is also the one that settles ties in
// LangIdFromLocale.
const std::vector<LocaleLanguage>& KnownLocaleLanguages() { return kLocales; }

}  // namespace trovex
