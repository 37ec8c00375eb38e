/*
 * Checks the profile calls that read and write VANTU.INI on disk, in a scratch home that starts
 * without a configuration folder. The free functions go to the file by name on each call, while a
 * ProfileFile reads it once and answers from that. Reads fall back to the caller's default and cut
 * strings to the buffer, and writes change one key and must leave the rest of the file as it was.
 * The tests put raw text in place with writeIni and compare the result byte for byte, or the other
 * way round.
 */
#include "settings/profile.h"

#include "scratch_home.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

using ProfileTest = ScratchHome;

// Runs check as an ordinary user: in a child that hands the tree to nobody
// and drops root's rights when the suite runs as root (root reads any file),
// else right here. True when the check held.
bool AsOrdinaryUser(const fs::path& tree, const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  // Giving up root cannot be undone, so it happens in a child. What the check finds comes back
  // through the exit status alone.
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    bool handed = chown(tree.c_str(), kNobody, kNobody) == 0;
    // lchown changes a link itself and not the file it points to, so nothing outside the tree is
    // handed over.
    for (const auto& entry : fs::recursive_directory_iterator(tree))
      handed = handed && lchown(entry.path().c_str(), kNobody, kNobody) == 0;
    // The order matters: groups and gid need root's rights, which are gone after setuid. If any
    // step fails the check does not run, and the helper reports false.
    const bool dropped = handed && setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 &&
                         setuid(kNobody) == 0 && geteuid() == kNobody;
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // would otherwise print test output twice.
    _exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  // A child ended by a signal counts as a failure, as does any exit status but 0.
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(ProfileTest, MissingFileSectionOrKeyGivesTheDefault) {
  // The old contents make sure that the default is really copied into the buffer.
  char buffer[16] = "junk";
  EXPECT_EQ(GetPrivateProfileInt("Positions", "MainLeft", 366, "VANTU.INI"), 366);
  EXPECT_EQ(GetPrivateProfileString("Modem Settings", "ComPort", "COM1", buffer, 5, "VANTU.INI"), 4);
  EXPECT_STREQ(buffer, "COM1");
  EXPECT_FALSE(fs::exists(configDir())) << "reading must not create anything";

  writeIni("[Positions]\nMainTop=5\n");
  EXPECT_EQ(GetPrivateProfileInt("Positions", "MainLeft", 366, "VANTU.INI"), 366);
  // MainTop exists here, but under Positions, so a lookup in another section must still give the
  // default.
  EXPECT_EQ(GetPrivateProfileInt("General Settings", "MainTop", 250, "VANTU.INI"), 250);
  EXPECT_EQ(GetPrivateProfileInt("positions", "maintop", 250, "VANTU.INI"), 5);
}

// A width counts the closing zero: COM10 in 5 bytes becomes COM1, and a width of 1 leaves only the
// zero. The return value is the number of characters copied, not the length of the stored text.
TEST_F(ProfileTest, StoredTextIsCutToWidthMinusOne) {
  const std::string forty(40, 'A');
  writeIni("[Modem Settings]\nComPort=COM10\nInitString=" + forty + "\nBaudRate=9600\n");
  struct Case {
    const char* key;
    const char* defaultValue;
    int width;
    std::string expected;
  } const cases[] = {
      {"ComPort", "", 5, "COM1"},  {"InitString", "", 30, forty.substr(0, 29)},
      {"BaudRate", "", 5, "9600"},  // exactly width - 1 is kept whole
      {"BaudRate", "", 1, ""},     {"Missing", "Same as Primary", 5, "Same"},  // a default is cut too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    char buffer[64];
    // The buffer is larger than any width used, so the byte just past the width can be checked for
    // a stray write.
    std::memset(buffer, '#', sizeof buffer);
    const int copied =
        GetPrivateProfileString("Modem Settings", c.key, c.defaultValue, buffer, c.width, "VANTU.INI");
    EXPECT_EQ(copied, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::string(buffer), c.expected);
    EXPECT_EQ(buffer[c.width], '#') << "wrote past the buffer's width";
  }
}

// A string ends at the first NUL byte even though the file holds more, so k gives ab and a length
// of 2. An empty value counts as present for a string and gives length 0, not the default, but as
// a number it has no digits and gives the default 7, as does abc.
TEST_F(ProfileTest, ValuesAsACStringSeesThem) {
  writeIni("[A]\nk=ab\0cd\nn=12abc\nbad=abc\nempty=\n"s);
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, "VANTU.INI"), 2);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(GetPrivateProfileInt("A", "n", 7, "VANTU.INI"), 12);
  EXPECT_EQ(GetPrivateProfileInt("A", "bad", 7, "VANTU.INI"), 7);
  EXPECT_EQ(GetPrivateProfileInt("A", "empty", 7, "VANTU.INI"), 7);
  EXPECT_EQ(GetPrivateProfileString("A", "empty", "dflt", buffer, sizeof buffer, "VANTU.INI"), 0);
}

TEST_F(ProfileTest, AFileReadOnceAnswersEveryKeyAsTheFileThenStood) {
  // This one is built before the file exists, and the last check asks it again once the file is
  // there.
  settings::ProfileFile missing("VANTU.INI");
  char buffer[16];
  EXPECT_EQ(missing.getInt("Positions", "MainLeft", 366), 366);
  EXPECT_EQ(missing.getString("Modem Settings", "ComPort", "COM1", buffer, sizeof buffer), 4);

  writeIni("[Positions]\nMainLeft=-12\n[Modem Settings]\ncomport=COM3\nInitString=AT\0Z\n"s);
  const settings::ProfileFile file("VANTU.INI");
  writeIni("[Positions]\nMainLeft=99\n");  // read once: a later change is not seen
  EXPECT_EQ(file.getInt("positions", "mainleft", 366), -12);
  EXPECT_EQ(file.getInt("Positions", "MainTop", 250), 250);
  // A width of 4 leaves room for COM and the zero, so the same cut applies here as in the free
  // function.
  EXPECT_EQ(file.getString("Modem Settings", "ComPort", "COM1", buffer, 4), 3);
  EXPECT_STREQ(buffer, "COM");
  EXPECT_EQ(file.getString("Modem Settings", "InitString", "", buffer, sizeof buffer), 2);
  EXPECT_STREQ(buffer, "AT");
  EXPECT_EQ(missing.getInt("Positions", "MainLeft", 366), 366) << "a missing file stays missing";
}

TEST_F(ProfileTest, FirstWriteCreatesFolderFileSectionAndKey) {
  EXPECT_TRUE(WritePrivateProfileString("Positions", "MainLeft", "-12", "VANTU.INI"));
  EXPECT_EQ(readIni(), "[Positions]\nMainLeft=-12\n");
  EXPECT_EQ(GetPrivateProfileInt("Positions", "MainLeft", 366, "VANTU.INI"), -12);
}

// The file mixes what an editor may leave behind: CR LF endings, blanks around =, a comment, an
// unknown key and no newline at the end. MainLeft is rewritten in place without its blanks.
// HangUpDelay first needs a line ending after TabStops, and Paging Settings is added as a new
// section after a blank line, all with CR LF.
TEST_F(ProfileTest, WriteLeavesEveryOtherLineOfAHandEditedFile) {
  const std::string before =
      "; my settings\r\n"
      "[Positions]\r\n"
      "MainLeft = 10   \r\n"
      "MainTop=20\r\n"
      "\r\n"
      "[Serial Devices]\r\n"
      "COM1=/dev/ttyUSB0\r\n"
      "Unknown=kept\r\n"
      "[Private]\r\n"
      "TabStops=10,20,30";
  writeIni(before);
  WritePrivateProfileString("Positions", "MainLeft", "-640", "VANTU.INI");
  WritePrivateProfileString("Private", "HangUpDelay", "5000", "VANTU.INI");
  WritePrivateProfileString("Paging Settings", "PagerNo", "555-1234", "VANTU.INI");
  EXPECT_EQ(readIni(),
            "; my settings\r\n"
            "[Positions]\r\n"
            "MainLeft=-640\r\n"
            "MainTop=20\r\n"
            "\r\n"
            "[Serial Devices]\r\n"
            "COM1=/dev/ttyUSB0\r\n"
            "Unknown=kept\r\n"
            "[Private]\r\n"
            "TabStops=10,20,30\r\n"
            "HangUpDelay=5000\r\n"
            "\r\n"
            "[Paging Settings]\r\n"
            "PagerNo=555-1234\r\n");
  char device[64];
  GetPrivateProfileString("Serial Devices", "COM1", "", device, sizeof device, "VANTU.INI");
  EXPECT_STREQ(device, "/dev/ttyUSB0");
}

TEST_F(ProfileTest, NegativePositionsReadBackAsWritten) {
  // -32768 and 32767 are the ends of the 16-bit range, so neither may wrap or lose its sign on the
  // way through the file.
  for (const char* position : {"-1", "-640", "-32768", "32767", "0"}) {
    SCOPED_TRACE(position);
    WritePrivateProfileString("Positions", "IncomingLeft", position, "VANTU.INI");
    EXPECT_EQ(GetPrivateProfileInt("Positions", "IncomingLeft", 208, "VANTU.INI"), std::stoi(position));
  }
}

// A path with a slash bypasses the configuration folder, which must therefore not be created
// either.
TEST_F(ProfileTest, FileNameWithASlashIsUsedAsGiven) {
  const std::string path = (root() / "other.ini").string();
  EXPECT_TRUE(WritePrivateProfileString("A", "k", "v", path.c_str()));
  char buffer[8];
  GetPrivateProfileString("A", "k", "", buffer, sizeof buffer, path.c_str());
  EXPECT_STREQ(buffer, "v");
  EXPECT_FALSE(fs::exists(configDir()));
}

TEST_F(ProfileTest, WriteThatCannotBeDoneChangesNothing) {
  // A file that exists but cannot be read is never replaced by one key,
  // although its folder would let a new file take its place.
  writeIni("[A]\nk=1\nsecret=2\n");
  // Taking all rights away stops only an ordinary user, which is why the write below goes through
  // AsOrdinaryUser.
  fs::permissions(iniPath(), fs::perms::none);
  const std::string folder = configDir().string();
  EXPECT_TRUE(AsOrdinaryUser(root(), [&folder] {
    // The access call shows that the folder does allow a replacement, so the refusal can only come
    // from the file being unreadable. Writing anyway would lose the line with secret, which could
    // not be read to be kept.
    return access(folder.c_str(), W_OK | X_OK) == 0 && !WritePrivateProfileString("A", "k", "v", "VANTU.INI");
  }));
  // The owner gets the rights back so that readIni can open the file.
  fs::permissions(iniPath(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(readIni(), "[A]\nk=1\nsecret=2\n");

  writeIni("[A]\nk=1\n");
  // The name k=2 would read back as key k. A null key or value, which in the Windows call of this
  // name deletes a section or a key, is refused here and deletes nothing.
  EXPECT_FALSE(WritePrivateProfileString("A", "k=2", "3", "VANTU.INI"));
  EXPECT_FALSE(WritePrivateProfileString("A", nullptr, "3", "VANTU.INI"));
  EXPECT_FALSE(WritePrivateProfileString("A", "k", nullptr, "VANTU.INI"));
  EXPECT_EQ(readIni(), "[A]\nk=1\n");
}

}  // namespace
