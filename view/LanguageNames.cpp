/*
 * Turns a Windows language identifier into an English name. The identifier is split into primary
 * language and sublanguage, and the special cases are settled first: identifiers that stand for no
 * language, then the primary numbers under which the sublanguage decides between languages. What
 * remains is looked up in a constant table by primary number alone. No state is kept, and each
 * 16-bit input yields some printable text.
 */
#include "LanguageNames.h"

namespace trovex {

namespace {

// Id holds the primary number without sublanguage bits, so one entry serves all countries: 0x0407
// and 0x0C07 both meet entry 0x07. An Id above 0x3FF could not match.
struct Primary {
    std::uint16_t Id;
    const char* Name;
};

// Primary language identifiers as the Windows SDK documents them.
constexpr Primary kPrimary[] = {
    {0x01, "Arabic"},       {0x02, "Bulgarian"},   {0x03, "Catalan"},      {0x04, "Chinese"},
    {0x05, "Czech"},        {0x06, "Danish"},      {0x07, "German"},       {0x08, "Greek"},
    {0x09, "English"},      {0x0A, "Spanish"},     {0x0B, "Finnish"},      {0x0C, "French"},
    {0x0D, "Hebrew"},       {0x0E, "Hungarian"},   {0x0F, "Icelandic"},    {0x10, "Italian"},
    {0x11, "Japanese"},     {0x12, "Korean"},      {0x13, "Dutch"},        {0x14, "Norwegian"},
    {0x15, "Polish"},       {0x16, "Portuguese"},  {0x17, "Romansh"},      {0x18, "Romanian"},
    {0x19, "Russian"},      {0x1A, "Croatian"},    {0x1B, "Slovak"},       {0x1C, "Albanian"},
    {0x1D, "Swedish"},      {0x1E, "Thai"},        {0x1F, "Turkish"},      {0x20, "Urdu"},
    {0x21, "Indonesian"},   {0x22, "Ukrainian"},   {0x23, "Belarusian"},   {0x24, "Slovenian"},
    {0x25, "Estonian"},     {0x26, "Latvian"},     {0x27, "Lithuanian"},   {0x28, "Tajik"},
    {0x29, "Persian"},      {0x2A, "Vietnamese"},  {0x2B, "Armenian"},     {0x2C, "Azerbaijani"},
    {0x2D, "Basque"},       {0x2E, "Upper Sorbian"}, {0x2F, "Macedonian"}, {0x30, "Southern Sotho"},
    {0x31, "Tsonga"},       {0x32, "Setswana"},    {0x33, "Venda"},        {0x34, "isiXhosa"},
    {0x35, "isiZulu"},      {0x36, "Afrikaans"},   {0x37, "Georgian"},     {0x38, "Faroese"},
    {0x39, "Hindi"},        {0x3A, "Maltese"},     {0x3B, "Sami"},         {0x3C, "Irish"},
    {0x3D, "Yiddish"},      {0x3E, "Malay"},       {0x3F, "Kazakh"},       {0x40, "Kyrgyz"},
    {0x41, "Kiswahili"},    {0x42, "Turkmen"},     {0x43, "Uzbek"},        {0x44, "Tatar"},
    {0x45, "Bangla"},       {0x46, "Punjabi"},     {0x47, "Gujarati"},     {0x48, "Odia"},
    {0x49, "Tamil"},        {0x4A, "Telugu"},      {0x4B, "Kannada"},      {0x4C, "Malayalam"},
    {0x4D, "Assamese"},     {0x4E, "Marathi"},     {0x4F, "Sanskrit"},     {0x50, "Mongolian"},
    {0x51, "Tibetan"},      {0x52, "Welsh"},       {0x53, "Khmer"},        {0x54, "Lao"},
    {0x55, "Burmese"},      {0x56, "Galician"},    {0x57, "Konkani"},      {0x58, "Manipuri"},
    {0x59, "Sindhi"},       {0x5A, "Syriac"},      {0x5B, "Sinhala"},      {0x5C, "Cherokee"},
    {0x5D, "Inuktitut"},    {0x5E, "Amharic"},     {0x5F, "Tamazight"},    {0x60, "Kashmiri"},
    {0x61, "Nepali"},       {0x62, "Frisian"},     {0x63, "Pashto"},       {0x64, "Filipino"},
    {0x65, "Divehi"},       {0x66, "Edo"},         {0x67, "Fulah"},        {0x68, "Hausa"},
    {0x69, "Ibibio"},       {0x6A, "Yoruba"},      {0x6B, "Quechua"},      {0x6C, "Sesotho sa Leboa"},
    {0x6D, "Bashkir"},      {0x6E, "Luxembourgish"}, {0x6F, "Greenlandic"}, {0x70, "Igbo"},
    {0x71, "Kanuri"},       {0x72, "Oromo"},       {0x73, "Tigrinya"},     {0x74, "Guarani"},
    {0x75, "Hawaiian"},     {0x76, "Latin"},       {0x77, "Somali"},       {0x78, "Yi"},
    {0x79, "Papiamento"},   {0x7A, "Mapudungun"},  {0x7C, "Mohawk"},       {0x7E, "Breton"},
    {0x80, "Uyghur"},       {0x81, "Maori"},       {0x82, "Occitan"},      {0x83, "Corsican"},
    {0x84, "Alsatian"},     {0x85, "Sakha"},       {0x86, "K'iche'"},      {0x87, "Kinyarwanda"},
    {0x88, "Wolof"},        {0x8C, "Dari"},        {0x91, "Scottish Gaelic"}, {0x92, "Central Kurdish"},
};

}  // namespace

std::string LanguageName(std::uint16_t langId) {
    // The mask keeps the ten low bits and the shift drops them: 0x0809 splits into primary 0x09
    // and sublanguage 2, and 0x141A into 0x1A and 5.
    std::uint16_t primary = langId & 0x3FF;
    std::uint16_t sub = langId >> 10;
    // The neutral, the invariant and the user's or system's default
    // language name no language of their own.
    if (primary == 0x00 || primary == 0x7F) return "Language Neutral";
    // One primary identifier serves three languages, told apart by the
    // sublanguage.
    if (primary == 0x1A) {
        // Sublanguages 5 and 8 are the identifiers 0x141A and 0x201A; 1 and 4 below are 0x041A and
        // 0x101A. Any other, such as 2 in 0x081A or 0 in a bare 0x001A, ends as Serbian.
        if (sub == 0x05 || sub == 0x08) return "Bosnian";
        if (sub == 0x01 || sub == 0x04) return "Croatian";
        return "Serbian";
    }
    // This has to come before the table, which knows 0x2E only as Upper Sorbian; 0x082E is caught
    // here, while 0x042E goes on to the table.
    if (primary == 0x2E && sub == 0x02) return "Lower Sorbian";
    // A plain scan from the front, so the table need not stay sorted, but of two entries with the
    // same Id only the first would be found.
    for (const Primary& p : kPrimary)
        if (p.Id == primary) return p.Name;
    // Reached for the gaps in the table, such as 0x7B, and for numbers past its end.
    return "Unknown language";
}

}  // namespace trovex
