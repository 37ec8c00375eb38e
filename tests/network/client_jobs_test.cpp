// NCID clients' jobs as read, from the examples of NCID's API document and
// from what no job may be, and the frames of the answers.
#include "network/client_jobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace network {
namespace {

// Fields not set here keep ClientJob's defaults. The reading tests compare the whole struct, so a
// value that the parser puts in the wrong field fails the case.
ClientJob Job(JobKind kind, std::string command) {
  ClientJob job;
  job.kind = kind;
  job.command = std::move(command);
  return job;
}

// line is empty when the request leaves the third part out, as INFO may: "4075551212&&WIRELESS"
// gives a number and a name.
ClientJob Caller(JobKind kind, std::string command, std::string number, std::string name, std::string line) {
  ClientJob job = Job(kind, std::move(command));
  job.number = std::move(number);
  job.name = std::move(name);
  job.line = std::move(line);
  return job;
}

// command is kept as the client wrote it, in lower case for these, while list and action hold what
// was asked.
ClientJob ListEdit(JobList list, JobAction action, std::string command, std::string item,
                   std::string comment) {
  ClientJob job = Job(JobKind::kListEdit, std::move(command));
  job.list = list;
  job.action = action;
  job.item = std::move(item);
  job.comment = std::move(comment);
  return job;
}

// An alias request is split at &&: "4075551212&&John on Cell" "NAMEDEP&&WIRELESS" gives number
// 4075551212, alias John on Cell, type NAMEDEP and name WIRELESS. item and comment, which the
// black and white lists use, stay unset.
ClientJob Alias(JobAction action, std::string number, std::string alias, std::string type, std::string name) {
  ClientJob job = Job(JobKind::kListEdit, "alias");
  job.list = JobList::kAlias;
  job.action = action;
  job.number = std::move(number);
  job.alias = std::move(alias);
  job.aliasType = std::move(type);
  job.name = std::move(name);
  return job;
}

// -1 asks for the state, 0 ends a pause, and a positive number is its length in minutes.
ClientJob Pause(int minutes) {
  ClientJob job = Job(JobKind::kPause, "PAUSE");
  job.minutes = minutes;
  return job;
}

struct ReadCase {
  // This becomes part of the test's name, so it must be unique in its suite and made of letters
  // and digits.
  const char* name;
  const char* line;
  ClientJob job;
};

class ReadJobTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadJobTest, ReadsWhatTheJobAsks) { EXPECT_EQ(ParseClientJob(GetParam().line), GetParam().job); }

// Values are kept as sent: the comma and space in "ORLANDO, FL" do not split it, and a leading =
// or ^ stays in the comment or item. UPDATE and ACCEPT LOG are recognised but not carried out,
// which is kUnsupported and not kMalformed. A line that is no request, such as MSG:, gives a
// default ClientJob.
INSTANTIATE_TEST_SUITE_P(
    DocumentExamples, ReadJobTest,
    ::testing::Values(
        ReadCase{"Info", "REQ: INFO 4075551212&&WIRELESS",
                 Caller(JobKind::kInfo, "INFO", "4075551212", "WIRELESS", "")},
        ReadCase{"InfoWithLine", "REQ: INFO 4075551212&&ORLANDO, FL&&POTS",
                 Caller(JobKind::kInfo, "INFO", "4075551212", "ORLANDO, FL", "POTS")},
        ReadCase{"BlackAdd", "REQ: black add \"4075551212\" \"\"",
                 ListEdit(JobList::kBlack, JobAction::kAdd, "black", "4075551212", "")},
        ReadCase{
            "BlackAddMatchName", "REQ: black add \"4075551212\" \"=Fax machine keeps calling\"",
            ListEdit(JobList::kBlack, JobAction::kAdd, "black", "4075551212", "=Fax machine keeps calling")},
        ReadCase{"BlackRemovePattern", "REQ: black remove \"^407\" \"\"",
                 ListEdit(JobList::kBlack, JobAction::kRemove, "black", "^407", "")},
        ReadCase{"WhiteAddName", "REQ: white add \"ORLANDO, FL\" \"Chamber of Commerce\"",
                 ListEdit(JobList::kWhite, JobAction::kAdd, "white", "ORLANDO, FL", "Chamber of Commerce")},
        ReadCase{"AliasAdd", "REQ: alias add \"4075551212&&John on Cell\" \"NAMEDEP&&WIRELESS\"",
                 Alias(JobAction::kAdd, "4075551212", "John on Cell", "NAMEDEP", "WIRELESS")},
        ReadCase{"AliasModify", "REQ: alias modify \"4075551212&&John's iPhone\" \"NAMEDEP&&John on Cell\"",
                 Alias(JobAction::kModify, "4075551212", "John's iPhone", "NAMEDEP", "John on Cell")},
        ReadCase{"AliasRemove", "REQ: alias remove \"4075551212&&\" \"NAMEDEP&&John's iPhone\"",
                 Alias(JobAction::kRemove, "4075551212", "", "NAMEDEP", "John's iPhone")},
        // A modify to nothing is a remove.
        ReadCase{"AliasModifyToNothing", "REQ: alias modify \"4075551212&&\" \"NAMEDEP&&John's iPhone\"",
                 Alias(JobAction::kRemove, "4075551212", "", "NAMEDEP", "John's iPhone")},
        ReadCase{"Reload", "REQ: RELOAD", Job(JobKind::kReload, "RELOAD")},
        ReadCase{"Reread", "REQ: REREAD", Job(JobKind::kReread, "REREAD")},
        ReadCase{"PauseQuery", "REQ: PAUSE -1", Pause(-1)}, ReadCase{"PauseEnd", "REQ: PAUSE 0", Pause(0)},
        ReadCase{"Pause210", "REQ: PAUSE 210", Pause(210)},
        ReadCase{"Dial", "REQ: DIAL 14075551212&&WIRELESS&&POTS",
                 Caller(JobKind::kDial, "DIAL", "14075551212", "WIRELESS", "POTS")},
        ReadCase{"DialAbort", "REQ: DIAL_ABORT 14075551212&&WIRELESS&&POTS",
                 Caller(JobKind::kDialAbort, "DIAL_ABORT", "14075551212", "WIRELESS", "POTS")},
        ReadCase{"DialAbortBare", "REQ: DIAL_ABORT", Job(JobKind::kDialAbort, "DIAL_ABORT")},
        ReadCase{"Update", "REQ: UPDATE", Job(JobKind::kUnsupported, "UPDATE")},
        ReadCase{"AcceptLog", "WRK: ACCEPT LOG", Job(JobKind::kUnsupported, "ACCEPT")},
        ReadCase{"NotAJob", "MSG: Food Ready", ClientJob{}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefuseCase {
  const char* name;
  // A std::string, because some cases are built at run time, such as the one with 129 fives in a
  // row.
  std::string line;
  const char* why;  // a part of the reason given
};

class RefuseJobTest : public ::testing::TestWithParam<RefuseCase> {};

TEST_P(RefuseJobTest, IsMalformedWithTheReason) {
  const ClientJob job = ParseClientJob(GetParam().line);
  EXPECT_EQ(job.kind, JobKind::kMalformed) << GetParam().line;
  // The reason is matched in part, so it can be reworded around the words that matter.
  EXPECT_NE(job.why.find(GetParam().why), std::string::npos) << job.why;
}

// Limits are tested one step past: 129 characters where 128 are allowed, 601 minutes where 600
// are, 33 digits where 32 are. PAUSE -5 is refused though -1 is valid. An empty alias is refused
// for add, while modify takes it as a remove. The path check covers both quoted values:
// /etc/passwd is an item, ../../.bashrc a comment.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefuseJobTest,
    ::testing::Values(
        RefuseCase{"UnknownCommand", "REQ: FORMAT C:", "no such job"},
        RefuseCase{"CaseMatters", "REQ: info 4075551212&&WIRELESS", "no such job"},
        RefuseCase{"InfoWithoutName", "REQ: INFO 4075551212", "expected INFO"},
        RefuseCase{"InfoTooManyParts", "REQ: INFO 1&&2&&3&&4", "expected INFO"},
        RefuseCase{"ControlByte", std::string("REQ: INFO 4075551212&&WIRE\x01LESS"), "control character"},
        RefuseCase{"Escape", "REQ: black add \"407\x1b[2J\" \"\"", "control character"},
        RefuseCase{"OverLong", "REQ: black add \"" + std::string(129, '5') + "\" \"\"", "longer than 128"},
        RefuseCase{"AbsolutePath", "REQ: black add \"/etc/passwd\" \"\"", "path"},
        RefuseCase{"RelativePath", "REQ: white add \"x\" \"../../.bashrc\"", "path"},
        RefuseCase{"Unquoted", "REQ: black add 4075551212 \"\"", "double quotes"},
        RefuseCase{"OneValue", "REQ: black add \"4075551212\"", "double quotes"},
        RefuseCase{"TrailingWords", "REQ: black add \"4075551212\" \"\" rm -rf", "double quotes"},
        RefuseCase{"UnclosedQuote", "REQ: white add \"4075551212\" \"spam", "double quotes"},
        RefuseCase{"EmptyItem", "REQ: black add \"\" \"comment\"", "no number or name"},
        RefuseCase{"BlackModify", "REQ: black modify \"1\" \"2\"", "black add or remove"},
        RefuseCase{"AliasBadType", "REQ: alias add \"4075551212&&John\" \"LINEONLY&&WIRELESS\"",
                   "alias type"},
        RefuseCase{"AliasNoSeparator", "REQ: alias add \"4075551212\" \"NAMEDEP&&WIRELESS\"", "expected"},
        RefuseCase{"AliasAddNothing", "REQ: alias add \"4075551212&&\" \"NAMEDEP&&WIRELESS\"", "no alias"},
        RefuseCase{"PauseTooLong", "REQ: PAUSE 601", "up to 600"},
        RefuseCase{"PauseNegative", "REQ: PAUSE -5", "up to 600"},
        RefuseCase{"PauseNotANumber", "REQ: PAUSE 10m", "up to 600"},
        RefuseCase{"PauseNothing", "REQ: PAUSE", "up to 600"},
        RefuseCase{"ReloadWithArguments", "REQ: RELOAD now", "takes nothing"},
        // Only digits reach the modem: no dial modifiers, no commands.
        RefuseCase{"DialModifiers", "REQ: DIAL 555,,1234&&X&&POTS", "digits"},
        RefuseCase{"DialCommand", "REQ: DIAL 5551234;ATH1&&X&&POTS", "digits"},
        RefuseCase{"DialPlus", "REQ: DIAL +14075551212&&X&&POTS", "digits"},
        RefuseCase{"DialTooLong", "REQ: DIAL " + std::string(33, '5') + "&&X&&POTS", "digits"},
        RefuseCase{"DialWithoutLine", "REQ: DIAL 4075551212&&WIRELESS", "expected DIAL"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadJobTest, ACommandWordIsBoundedAndPrintable) {
  // A malformed job still keeps its command, but cut to 16 characters: 300 X's come back as 16.
  const ClientJob job = ParseClientJob("REQ: " + std::string(300, 'X') + "\x7f");
  EXPECT_EQ(job.kind, JobKind::kMalformed);
  EXPECT_EQ(job.command, std::string(16, 'X'));
  // The literal is in two pieces because \x01B would be read as one hex escape. The control byte
  // comes back as a question mark, which gives A?B.
  EXPECT_EQ(ParseClientJob("REQ: A\x01"
                           "B")
                .command,
            "A?B");
}

struct FrameCase {
  JobKind kind;
  std::vector<std::string> lines;
};

TEST(FramedAnswerTest, EachKindIsFramedAsNcidFramesItsAnswers) {
  // The carriage return in the second text must turn into a space: left in, it could be taken for
  // the end of a line and break the frame.
  const std::vector<std::string> texts{"one", "tw\ro"};
  // The kind sets the opening line, the prefix and the end. 403 opens the answer to INFO, 400 that
  // to RELOAD or an unsupported job, 402 that to a list edit or a dial. 400 is closed by 410, the
  // other two by 411; 402 goes with RESP: lines, the others with INFO: lines.
  const FrameCase cases[] = {
      {JobKind::kInfo,
       {"403 Start of data defining permitted requests", "INFO: one", "INFO: tw o", "411 End of response"}},
      {JobKind::kReload, {"400 Start of data requiring OK", "INFO: one", "INFO: tw o", "410 End of data"}},
      {JobKind::kUnsupported,
       {"400 Start of data requiring OK", "INFO: one", "INFO: tw o", "410 End of data"}},
      {JobKind::kListEdit,
       {"402 Start of data showing status of handled request", "RESP: one", "RESP: tw o",
        "411 End of response"}},
      {JobKind::kDial,
       {"402 Start of data showing status of handled request", "RESP: one", "RESP: tw o",
        "411 End of response"}},
  };
  for (const FrameCase& c : cases) EXPECT_EQ(FramedAnswer(c.kind, texts), c.lines);
  // A refusal uses the frame of the job's kind, so a client waiting for the answer to PAUSE gets
  // one in the form it expects.
  EXPECT_EQ(RefusedJob(JobKind::kPause, "off"),
            (std::vector<std::string>{"402 Start of data showing status of handled request", "RESP: off",
                                      "411 End of response"}));
}

TEST(OptionsInForceTest, ListsTheHangUpModeAndRegex) {
  EXPECT_EQ(OptionsInForce(0, false), std::vector<std::string>{});
  EXPECT_EQ(OptionsInForce(1, false), std::vector<std::string>{"hangup-1"});
  EXPECT_EQ(OptionsInForce(2, true), (std::vector<std::string>{"hangup-2", "regex"}));
  // Mode 7 has no option of its own and is left out, while regex is still listed.
  EXPECT_EQ(OptionsInForce(7, true), std::vector<std::string>{"regex"});
}

}  // namespace
}  // namespace network
