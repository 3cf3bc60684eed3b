/*
 * Checks the news-server part of the settings: how the password is kept on disk, which port and
 * time limit apply, and how group counters follow their groups. The tests store INI text in the
 * fixture's folder, load it, write it back through the news option functions and compare both the
 * loaded fields and the raw file. The password tests also depend on the key file that sealing
 * creates beside the settings file, so the order in which it is made, removed and made again
 * matters.
 */
#include <sys/stat.h>

#include <filesystem>

#include "SettingsFixture.h"
#include "platform/IniFile.h"
#include "settings/NewsOptions.h"
#include "settings/PasswordSeal.h"
#include "settings/SettingsKeys.h"

namespace trovex {
namespace {

class NewsSettingsTest : public SettingsTest {
protected:
    std::string Stored() { return IniFile(file).ReadString(section::NNTP, key::Pass, "<none>"); }
    // Starts from the settings now in the file, so that writing the news options back changes only
    // the password and keeps the other values as loaded.
    void SavePassword(const std::string& pass) {
        AppSettings s = Load();
        s.Pass = pass;
        IniFile ini(file);
        WriteNewsOptions(s, ini);
    }
};

TEST_F(NewsSettingsTest, PasswordIsSealedAtRestAndReadBack) {
    dir.Write("Trovex.INI", std::string("[NNTP]\nName=reader\n"));
    // A blank and a two-byte UTF-8 letter are part of the password, so the round trip covers more
    // than plain ASCII words.
    SavePassword("s3cr3t p\xC3\xA4ss");
    std::string stored = Stored();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(stored.rfind("sealed:", 0), 0u) << stored;
    EXPECT_EQ(test::ReadFileText(file).find("s3cr3t"), std::string::npos);
    // The key: 32 bytes that only this user may read, beside the settings file.
    struct stat st {};
    ASSERT_EQ(::stat((dir / "Trovex.key").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    AppSettings back = Load();
    EXPECT_EQ(back.Pass, "s3cr3t p\xC3\xA4ss");
    EXPECT_EQ(back.PassProblem, "");
    // Each sealing uses a nonce of its own.
    SavePassword("s3cr3t p\xC3\xA4ss");
    EXPECT_NE(Stored(), stored);
    EXPECT_EQ(Load().Pass, "s3cr3t p\xC3\xA4ss");
}

TEST_F(NewsSettingsTest, ClearPasswordOfAnOlderFileReadsUnchangedAndIsSealedAtTheNextWrite) {
    AppSettings s = LoadFrom("[NNTP]\nName=reader\nPass=plain-old\n");
    EXPECT_EQ(s.Pass, "plain-old");
    EXPECT_EQ(s.PassProblem, "");
    IniFile ini(file);
    WriteNewsOptions(s, ini);
    EXPECT_EQ(Stored().rfind("sealed:", 0), 0u);
    EXPECT_EQ(Load().Pass, "plain-old");
    // No password, nothing sealed and no key made.
    SavePassword("");
    EXPECT_EQ(Stored(), "");
}

TEST_F(NewsSettingsTest, DamagedSealedPasswordGivesAMessageAndNoPassword) {
    dir.Write("Trovex.INI", std::string("[NNTP]\nName=reader\n"));
    SavePassword("right");
    std::string good = Stored();
    std::string flipped = good;
    // Changes one character to another valid Base64 letter, so length and alphabet stay right and
    // only the content is wrong. The sixth place from the end lies before any "=" padding, and the
    // choice between A and B makes sure that the character really changes.
    flipped[good.size() - 6] = flipped[good.size() - 6] == 'A' ? 'B' : 'A';
    // In turn: no payload, characters outside Base64, a payload of only four characters, a sealed
    // text cut short by four characters, and one with a changed character.
    for (const std::string& bad : {std::string("sealed:"), std::string("sealed:!!!!"), std::string("sealed:QUJD"),
                                   good.substr(0, good.size() - 4), flipped}) {
        AppSettings s = LoadFrom("[NNTP]\nName=reader\nPass=" + bad + "\n");
        EXPECT_EQ(s.Pass, "") << bad;
        EXPECT_NE(s.PassProblem.find("The stored password of the news server cannot be read"), std::string::npos) << bad;
    }
    // Another key (a settings file copied from elsewhere) cannot open it.
    std::filesystem::remove(dir / "Trovex.key");
    // With the key file gone, the message has to name that file, so the user can tell a missing
    // key from a damaged password.
    AppSettings s = LoadFrom("[NNTP]\nName=reader\nPass=" + good + "\n");
    EXPECT_EQ(s.Pass, "");
    EXPECT_NE(s.PassProblem.find("Trovex.key"), std::string::npos) << s.PassProblem;
    // Sealing a new password creates a fresh key. The old sealed text then meets a key that exists
    // but does not fit, which must give a different message from the missing key above.
    SavePassword("new");
    s = LoadFrom("[NNTP]\nName=reader\nPass=" + good + "\n");
    EXPECT_EQ(s.Pass, "");
    EXPECT_NE(s.PassProblem.find("another key"), std::string::npos) << s.PassProblem;
}

TEST_F(NewsSettingsTest, ServerPortTlsAndTimeLimitDefaults) {
    // TLS moves the default port from 119 to 563, but a valid stored port wins over both. Ports 0
    // and 70000 and a time limit of 0 are out of range and count as not stored.
    struct {
        std::string nntp;
        int port;
        bool tls;
        int timeout;
    } cases[] = {
        {"", 119, false, 60},
        {"TLS=1\n", 563, true, 60},
        {"Port=8119\nTLS=1\n", 8119, true, 60},
        {"Port=0\n", 119, false, 60},
        {"Port=70000\n", 119, false, 60},
        {"Timeout=5\n", 119, false, 5},
        {"Timeout=0\n", 119, false, 60},
    };
    for (const auto& c : cases) {
        AppSettings s = LoadFrom("[NNTP]\n" + c.nntp);
        EXPECT_EQ(s.Port, c.port) << c.nntp;
        EXPECT_EQ(s.TLS, c.tls) << c.nntp;
        EXPECT_EQ(s.Timeout, c.timeout) << c.nntp;
    }
}

TEST_F(NewsSettingsTest, GroupsKeepTheirOwnCountersWhenTheListChanges) {
    dir.Write("Trovex.INI",
              std::string("[NNTP_Grps]\n0=a.one\n0_Curr=10\n0_Last=11\n1=b.two\n1_Curr=20\n1_Last=21\n"
                          "2=c.three\n2_Curr=30\n2_Last=31\n3=d.four\n3_Curr=40\n3_Last=41\n4=e.five\n4_Curr=50\n"
                          "4_Last=51\n; kept\n"));
    IniFile ini(file);
    // Two of five removed, one added at the front.
    WriteNewsGroups(ini, {"a.new", "b.two", "d.four"});
    EXPECT_EQ(ReadNewsGroups(ini), (std::vector<std::string>{"a.new", "b.two", "d.four"}));
    // The full key list shows what must be gone: the counters of a.one, which a.new would
    // otherwise inherit at position 0, and the keys numbered 3 and 4 beyond the end of the shorter
    // list.
    EXPECT_EQ(ini.ReadSection(section::NNTP_Grps),
              (std::vector<std::string>{"0", "1", "1_Curr", "1_Last", "2", "2_Curr", "2_Last"}));
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "1_Curr", ""), "20");
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "1_Last", ""), "21");
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "2_Curr", ""), "40");
    EXPECT_EQ(ini.ReadString(section::NNTP_Grps, "2_Last", ""), "41");
    EXPECT_NE(test::ReadFileText(file).find("; kept"), std::string::npos);
}

}  // namespace
}  // namespace trovex
