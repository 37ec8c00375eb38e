/*
 * Checks the text of a call's desktop notice. Date, time, number and caller go into NoticeForCall,
 * and the summary and body it returns are compared as whole strings, so stray spaces and line
 * breaks fail as well.
 */
#include "desktop/call_notice.h"

#include <gtest/gtest.h>

#include "tests/support/readable_name.h"

namespace {

struct NoticeCase {
  const char* name;
  const char* date;
  const char* time;
  const char* number;
  const char* caller;
  const char* summary;
  const char* body;
};

class CallNoticeTest : public testing::TestWithParam<NoticeCase> {};

TEST_P(CallNoticeTest, ShowsTheCallAsTheBoxDoes) {
  const NoticeCase& c = GetParam();
  const desktop::CallNotice notice = desktop::NoticeForCall(c.date, c.time, c.number, c.caller);
  EXPECT_EQ(notice.summary, c.summary);
  EXPECT_EQ(notice.body, c.body);
}

// The name is the summary, and the body has the number on one line and date and time on the next.
// Padding is trimmed. Without a name the number moves up and is not repeated in the body, and
// empty parts leave no space or line break behind.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallNoticeTest,
    testing::Values(NoticeCase{"named caller", "12/23/26", "11:45 pm", "212-555-0142", "SMITH JOHN",
                               "SMITH JOHN", "212-555-0142\n12/23/26 11:45 pm"},
                    NoticeCase{"padded fields", "12/23/26", " 9:05 am", "555-0142    ", "SMITH JOHN      ",
                               "SMITH JOHN", "555-0142\n12/23/26 9:05 am"},
                    NoticeCase{"no name: the number leads", "12/23/26", "11:45 pm", "OUT OF AREA", "",
                               "OUT OF AREA", "12/23/26 11:45 pm"},
                    NoticeCase{"markup in the name is escaped in the body only", "01/02/26", "1:00 am",
                               "555-0100", "<b>A&B</b>", "<b>A&B</b>", "555-0100\n01/02/26 1:00 am"},
                    NoticeCase{"markup in the number", "01/02/26", "1:00 am", "5<5&0", "X", "X",
                               "5&lt;5&amp;0\n01/02/26 1:00 am"},
                    NoticeCase{"a name beyond Latin-1 is shown whole", "01/02/26", "1:00 am", "555-0100",
                               "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd", "\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd",
                               "555-0100\n01/02/26 1:00 am"},
                    NoticeCase{"nothing but a date", "01/02/26", "", "", "", "", "01/02/26"}),
    [](const testing::TestParamInfo<NoticeCase>& info) {
      // The case names hold spaces and colons, which googletest does not allow in test names.
      return test_support::Readable(info.index, info.param.name);
    });

TEST(EscapeMarkupTest, EscapesTheThreeMarkupCharactersAndNothingElse) {
  // Quotes stay as they are, and the ampersands that the escapes bring in are not escaped again.
  EXPECT_EQ(desktop::EscapeMarkup("a<b>&c'\"d"), "a&lt;b&gt;&amp;c'\"d");
}

}  // namespace
