// The Phone Book window, driven as a user would: opened with Ctrl+B, its
// entries and unreadable lines, Add, Edit and Remove written into
// phonebook.txt around the user's own lines, imports of a phone's vCard and
// of a CSV file, and the file changed on disk while the window is open.
#include "resources/resource_ids.h"
#include "tests/app/monitor_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace td = testing_driver;

namespace {

using PhoneBookWindowTest = MonitorTest;

std::vector<std::string> ListRows(HWND dialog) {
  HWND list = GetDlgItem(dialog, IDC_PB_LIST);
  std::vector<std::string> rows;
  for (int i = 0; i < ListBox_GetCount(list); ++i) rows.push_back(ListBox_GetText(list, i));
  return rows;
}

std::string Status(HWND dialog) { return td::Text(GetDlgItem(dialog, IDC_PB_STATUS)); }

// Opens the window with Ctrl+B and runs action in it, then closes it.
void InPhoneBook(HWND main, const std::function<void(HWND)>& action) {
  bool opened = false;
  td::OnDialog("PhoneBookBox", [&](HWND dialog) {
    opened = true;
    action(dialog);
    td::PressKey(dialog, VK_ESCAPE);
  });
  td::PressKey(main, 'B', td::Control);
  td::RunPending();
  ASSERT_TRUE(opened);
}

// Typed where the driver can type it (ASCII), else put in as a paste would.
void Enter(HWND box, int id, const std::string& text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    td::TypeText(GetDlgItem(box, id), text);
  else
    SetDlgItemText(box, id, text);
}

// The entry box, filled and confirmed; what it showed first comes back.
std::pair<std::string, std::string> FillEntry(HWND dialog, int button, const std::string& name,
                                              const std::string& number) {
  std::pair<std::string, std::string> shown;
  td::OnDialog("PhoneBookEntryBox", [&](HWND box) {
    shown = {td::Text(GetDlgItem(box, IDC_PB_ENTRY_NAME)), td::Text(GetDlgItem(box, IDC_PB_ENTRY_NUMBER))};
    Enter(box, IDC_PB_ENTRY_NAME, name);
    Enter(box, IDC_PB_ENTRY_NUMBER, number);
    td::PressKey(box, VK_RETURN);
  });
  td::Click(GetDlgItem(dialog, button));
  return shown;
}

TEST_F(PhoneBookWindowTest, ShowsTheEntriesAndUnreadableLinesAndAddEditRemoveKeepTheUsersLines) {
  const std::string mine =
      "# the family\r\n"
      "alias NAME * = \"Aunt Jane\" if 555-0143  # by hand\r\n"
      "alias NAME * = \"Unclosed if 555-0199\r\n"
      "alias NMBR 5550100 = \"Front desk\"\r\n";
  WriteBytes(DataFile("phonebook.txt"), mine);
  Start();
  InPhoneBook(main, [&](HWND dialog) {
    EXPECT_EQ(ListRows(dialog), (std::vector<std::string>{
                                    "Aunt Jane\t555-0143\tline 2, by hand",
                                    "(cannot be read)\t\tline 3: a double quote is not closed",
                                    "(number shown as Front desk)\t5550100\tline 4",
                                }));
    EXPECT_EQ(Status(dialog), "2 entries, 1 line that cannot be read in phonebook.txt.");

    // Edit keeps the line's place, its line end and its comment.
    td::SelectListRow(GetDlgItem(dialog, IDC_PB_LIST), 0);
    EXPECT_EQ(FillEntry(dialog, IDC_PB_EDIT, "Aunt Jane Doe", "555-0144"),
              (std::pair<std::string, std::string>{"Aunt Jane", "555-0143"}));
    EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")),
              "# the family\r\n"
              "alias NAME * = \"Aunt Jane Doe\" if \"555-0144\" # by hand\r\n"
              "alias NAME * = \"Unclosed if 555-0199\r\n"
              "alias NMBR 5550100 = \"Front desk\"\r\n");

    // Remove, asked first, from the keyboard: the line that cannot be read.
    td::SelectListRow(GetDlgItem(dialog, IDC_PB_LIST), 1);
    td::AnswerMessageBox(IDYES);
    td::PressKey(GetDlgItem(dialog, IDC_PB_LIST), VK_DELETE);
    td::RunPending();
    EXPECT_EQ(td::MessageBoxesShown().back().text,
              "Take the line that cannot be read out of the phone book? Line 3 of phonebook.txt goes.");

    // Add, with a name outside ASCII; a number already there is refused.
    FillEntry(dialog, IDC_PB_ADD, "Jürgen Müller", "+49 170 1234567");
    td::AnswerMessageBox(IDOK);
    FillEntry(dialog, IDC_PB_ADD, "Someone Else", "(555) 0144");
    EXPECT_EQ(td::MessageBoxesShown().back().text,
              "(555) 0144 is in the phone book already, as Aunt Jane Doe (line 2).");
    EXPECT_EQ(ListRows(dialog).back(), "Jürgen Müller\t+49 170 1234567\tline 4");

    // Edit on a line of another form says why not, and changes nothing.
    td::SelectListRow(GetDlgItem(dialog, IDC_PB_LIST), 1);
    td::AnswerMessageBox(IDOK);
    td::Click(GetDlgItem(dialog, IDC_PB_EDIT));
    EXPECT_EQ(td::MessageBoxesShown().back().text.rfind("Line 3 is not a name for a number.", 0), 0u);

    td::PressKey(dialog, VK_F1);
    EXPECT_EQ(td::HelpTopicShown(), 810);
  });
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")),
            "# the family\r\n"
            "alias NAME * = \"Aunt Jane Doe\" if \"555-0144\" # by hand\r\n"
            "alias NMBR 5550100 = \"Front desk\"\r\n"
            "alias NAME * = \"Jürgen Müller\" if \"+49 170 1234567\"\n");
  // The book is in force at once: the list names the caller.
  AddLogRows({"04/18/26\t 7:26 pm\t555-0144\tDOE JANE"});
  EXPECT_EQ(Rows()[0], "04/18/26\t 7:26 pm\t555-0144\tAunt Jane Doe");
}

// A phone's export, as an Android phone writes it: vCard 2.1, names in
// quoted-printable UTF-8 with a soft line break, CR LF.
constexpr const char* kPhoneExport =
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=BCrgen;;;\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=BCrgen M=\r\n=C3=BCller\r\n"
    "TEL;CELL;PREF:+49 170 1234567\r\nTEL;HOME:555-0143\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Bob Builder\r\nTEL;WORK:555-0150\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;CELL:555-0160\r\nEND:VCARD\r\n";

TEST_F(PhoneBookWindowTest, ImportsAPhonesVCardOnceSkippingNumbersTheBookHas) {
  WriteBytes(DataFile("phonebook.txt"), "alias NAME * = \"Aunt Jane\" if 555-0143\n");
  WriteBytes(TempFile("contacts.vcf"), kPhoneExport);
  Start();
  InPhoneBook(main, [&](HWND dialog) {
    td::AnswerFileDialog(TempFile("contacts.vcf"));
    td::AnswerMessageBox(IDOK);
    td::Click(GetDlgItem(dialog, IDC_PB_IMPORT));
    const std::string said =
        "Imported contacts.vcf: 2 entries added, 1 skipped as already in the phone book. 1 entry of the file "
        "could not be used (line 14: a card with numbers and no name (no FN, N or ORG)).";
    EXPECT_EQ(td::MessageBoxesShown().back().text, said);
    EXPECT_EQ(Status(dialog), said);
    EXPECT_EQ(ListRows(dialog).size(), 3u);
    EXPECT_EQ(ListRows(dialog)[1], "Jürgen Müller\t+49 170 1234567\tline 2, contacts.vcf line 6");

    // The same file again adds nothing and writes nothing.
    td::AnswerFileDialog(TempFile("contacts.vcf"));
    td::AnswerMessageBox(IDOK);
    td::Click(GetDlgItem(dialog, IDC_PB_IMPORT));
    EXPECT_EQ(
        td::MessageBoxesShown().back().text.rfind("Imported contacts.vcf: 0 entries added, 3 skipped", 0), 0u)
        << td::MessageBoxesShown().back().text;
  });
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")),
            "alias NAME * = \"Aunt Jane\" if 555-0143\n"
            "alias NAME * = \"Jürgen Müller\" if \"+49 170 1234567\" # contacts.vcf line 6\n"
            "alias NAME * = \"Bob Builder\" if \"555-0150\" # contacts.vcf line 12\n");
}

TEST_F(PhoneBookWindowTest, ACsvImportAsksForTheColumnsGuessingThemFromTheHeader) {
  WriteBytes(TempFile("export.csv"),
             "First Name,Last Name,Home Phone,Mobile Phone\n"
             "Jane,Doe,555-0143,555-0144\n"
             "\"Smith, Jones & Partners\",,,555-0150\n");
  Start();
  InPhoneBook(main, [&](HWND dialog) {
    td::OnDialog("ImportColumnsBox", [](HWND box) {
      HWND name = GetDlgItem(box, IDC_IMPORT_NAME);
      HWND number = GetDlgItem(box, IDC_IMPORT_NUMBER);
      EXPECT_EQ(td::Text(GetDlgItem(box, IDC_IMPORT_PROMPT)),
                "export.csv: which columns hold the name and the number?");
      EXPECT_EQ(ComboBox_GetLBText(name, ComboBox_GetCurSel(name)), "First Name (Jane)");
      EXPECT_EQ(ComboBox_GetLBText(number, ComboBox_GetCurSel(number)), "Home Phone (555-0143)");
      td::SelectComboEntry(number, 3);
      td::Click(GetDlgItem(box, IDOK));
    });
    td::AnswerFileDialog(TempFile("export.csv"));
    td::AnswerMessageBox(IDOK);
    td::Click(GetDlgItem(dialog, IDC_PB_IMPORT));
  });
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")),
            "alias NAME * = \"Jane\" if \"555-0144\" # export.csv line 2\n"
            "alias NAME * = \"Smith, Jones & Partners\" if \"555-0150\" # export.csv line 3\n");
}

TEST_F(PhoneBookWindowTest, AFileThatIsNoExportIsRefusedWithAReasonAndTheBookLeftAlone) {
  WriteBytes(TempFile("header.csv"), "Name,Phone\n");
  WriteBytes(TempFile("empty.vcf"), "BEGIN:VCARD\nFN:No Number\nEND:VCARD\n");
  ASSERT_EQ(mkfifo(TempFile("pipe.csv").c_str(), 0600), 0);
  struct Case {
    const char* file;
    const char* said;
  };
  const Case cases[] = {
      {"header.csv", "header.csv holds no rows below its header."},
      {"empty.vcf", "empty.vcf holds no contact with a name and a number."},
      {"pipe.csv", "pipe.csv is no file of contacts."},
  };
  Start();
  InPhoneBook(main, [&](HWND dialog) {
    for (const Case& c : cases) {
      td::AnswerFileDialog(TempFile(c.file));
      td::AnswerMessageBox(IDOK);
      td::Click(GetDlgItem(dialog, IDC_PB_IMPORT));
      ASSERT_FALSE(td::MessageBoxesShown().empty());
      EXPECT_EQ(td::MessageBoxesShown().back().text, c.said);
    }
  });
  EXPECT_FALSE(FileExists(DataFile("phonebook.txt")));
}

TEST_F(PhoneBookWindowTest, AFileChangedOnDiskIsShownAndAnEditOfALineGoneIsRefused) {
  WriteBytes(DataFile("phonebook.txt"), "alias NAME * = \"Aunt Jane\" if 555-0143\n");
  Start();
  InPhoneBook(main, [&](HWND dialog) {
    ASSERT_EQ(ListRows(dialog).size(), 1u);
    td::SelectListRow(GetDlgItem(dialog, IDC_PB_LIST), 0);
    // Saved by an editor: a new file renamed over the old one.
    WriteBytes(TempFile("book.new"), "# moved down\nalias NAME * = \"Uncle Bob\" if 555-0150\n");
    ASSERT_EQ(std::rename(TempFile("book.new").c_str(), DataFile("phonebook.txt").c_str()), 0);
    EXPECT_TRUE(td::RunUntil(
        [&] { return ListRows(dialog) == std::vector<std::string>{"Uncle Bob\t555-0150\tline 2"}; }, 10000));

    // Changed again while the entry box is open: the edit finds its line gone.
    td::OnDialog("PhoneBookEntryBox", [&](HWND box) {
      WriteBytes(DataFile("phonebook.txt"), "# moved down\nalias NAME * = \"Someone\" if 555-0170\n");
      td::TypeText(GetDlgItem(box, IDC_PB_ENTRY_NAME), "Bob");
      td::Click(GetDlgItem(box, IDOK));
    });
    td::Click(GetDlgItem(dialog, IDC_PB_EDIT));
    EXPECT_EQ(Status(dialog).rfind("phonebook.txt changed meanwhile: line 2 is no longer what was shown.", 0),
              0u)
        << Status(dialog);
    EXPECT_EQ(ListRows(dialog), std::vector<std::string>{"Someone\t555-0170\tline 2"});
  });
  EXPECT_EQ(ReadBytes(DataFile("phonebook.txt")), "# moved down\nalias NAME * = \"Someone\" if 555-0170\n");
}

}  // namespace
