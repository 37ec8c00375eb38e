// The nine Incoming Call boxes: small (all four fields), and medium and large
// each with all fields, number and name, the number alone or the name alone.
#include "resources/resource_templates.h"

#include "resources/resource_ids.h"

namespace resources {

namespace {

using K = ControlKind;

// After kind, id and text come x, y, width and height, then the style. The panel covers the whole
// box, so its 86 by 41 has to match the size in the box's template below. The lines cut the frame
// into rows: date and time on either side of the upright line at x 44, the number between the
// lines at y 14 and 26, and the name under the second. This box has no IDC_CALL_DETAILS field, so
// code that fills the boxes cannot count on finding one.
constexpr ControlTemplate kSmallAll[] = {
    {K::ShadedPanel, -1, "", 0, 0, 86, 41, 0},
    {K::Frame, -1, "", 2, 2, 82, 36, 0},
    {K::HLine, -1, "", 2, 14, 82, 1, 0},
    {K::HLine, -1, "", 2, 26, 82, 1, 0},
    {K::VLine, -1, "", 44, 2, 1, 12, 0},
    {K::Static, IDC_CALL_DATE, "", 8, 4, 31, 8, SS_CENTER},
    {K::Static, IDC_CALL_TIME, "", 49, 4, 31, 9, SS_CENTER},
    {K::Static, IDC_CALL_NUMBER, "", 5, 16, 78, 8, SS_CENTER},
    {K::Static, IDC_CALL_NAME, "", 5, 28, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};

// Medium and large boxes with all four fields differ only in the height of
// the number field.
constexpr ControlTemplate kMediumAll[] = {
    {K::ShadedPanel, -1, "", 0, 0, 88, 65, 0},
    {K::Frame, -1, "", 4, 5, 34, 10, 0},
    {K::Frame, -1, "", 48, 5, 36, 10, 0},
    {K::Frame, -1, "", 4, 19, 80, 12, 0},
    {K::Frame, -1, "", 4, 35, 80, 12, 0},
    {K::Static, IDC_CALL_DATE, "", 5, 6, 31, 8, SS_CENTER},
    {K::Static, IDC_CALL_TIME, "", 50, 6, 32, 7, SS_CENTER},
    {K::Static, IDC_CALL_NUMBER, "", 5, 21, 78, 8, SS_CENTER},
    {K::Static, IDC_CALL_NAME, "", 5, 37, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
    {K::Static, IDC_CALL_DETAILS, "", 5, 53, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};
// The number field is 9 high here, so it runs from 21 to 30 and still ends inside its frame, which
// spans 19 to 31. Any other change to this layout belongs in kMediumAll as well.
constexpr ControlTemplate kLargeAll[] = {
    {K::ShadedPanel, -1, "", 0, 0, 88, 65, 0},
    {K::Frame, -1, "", 4, 5, 34, 10, 0},
    {K::Frame, -1, "", 48, 5, 36, 10, 0},
    {K::Frame, -1, "", 4, 19, 80, 12, 0},
    {K::Frame, -1, "", 4, 35, 80, 12, 0},
    {K::Static, IDC_CALL_DATE, "", 5, 6, 31, 8, SS_CENTER},
    {K::Static, IDC_CALL_TIME, "", 50, 6, 32, 7, SS_CENTER},
    {K::Static, IDC_CALL_NUMBER, "", 5, 21, 78, 9, SS_CENTER},
    {K::Static, IDC_CALL_NAME, "", 5, 37, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
    {K::Static, IDC_CALL_DETAILS, "", 5, 53, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};
// Used by both the medium and the large box, whose templates differ in the font size, 12 against
// 36. Each text sits 1 in from the sides of its frame and 2 from its top and bottom: the frame at
// 4, 4 of 80 by 12 holds a field at 5, 6 of 78 by 8.
constexpr ControlTemplate kNumberAndName[] = {
    {K::ShadedPanel, -1, "", 0, 0, 88, 48, 0},
    {K::Frame, -1, "", 4, 4, 80, 12, 0},
    {K::Frame, -1, "", 4, 20, 80, 12, 0},
    {K::Static, IDC_CALL_NUMBER, "", 5, 6, 78, 8, SS_CENTER},
    {K::Static, IDC_CALL_NAME, "", 5, 22, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
    {K::Static, IDC_CALL_DETAILS, "", 5, 36, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};
// The details text starts 4 below the frame's end at 16 and stops 4 above the bottom of the box,
// at 28 of 32.
constexpr ControlTemplate kNumberOnly[] = {
    {K::ShadedPanel, -1, "", 0, 0, 88, 32, 0},
    {K::Frame, -1, "", 4, 4, 80, 12, 0},
    {K::Static, IDC_CALL_NUMBER, "", 5, 6, 78, 8, SS_CENTER},
    {K::Static, IDC_CALL_DETAILS, "", 5, 20, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};
// The details describe a number, which this box does not show, so it has no such field and is 12
// lower than kNumberOnly.
constexpr ControlTemplate kNameOnly[] = {
    {K::ShadedPanel, -1, "", 0, 0, 88, 20, 0},
    {K::Frame, -1, "", 4, 4, 80, 12, 0},
    {K::Static, IDC_CALL_NAME, "", 5, 6, 78, 8, SS_CENTER | SS_ENDELLIPSIS},
};

// Style, caption and font name are shared by all nine boxes; the font size is set in each
// template.
constexpr unsigned kBoxStyle = WS_SYSMENU | DS_FIXEDFRAME;
constexpr const char* kCaption = "Incoming Call...";
constexpr const char* kFont = "MS Sans Serif";

}  // namespace

// The boxes that show a number end in a band of kCallDetailsBand for its
// kind and place; the box closes up over it when there are none.
const DialogTemplate kIncomingCallTemplates[9] = {
    {"IncomingCallBox00", kCaption, nullptr, kFont, 10, 0, 0, 86, 41, kBoxStyle, kSmallAll},
    {"IncomingCallBox10", kCaption, nullptr, kFont, 12, 0, 0, 88, 65, kBoxStyle, kMediumAll},
    {"IncomingCallBox11", kCaption, nullptr, kFont, 12, 0, 0, 88, 48, kBoxStyle, kNumberAndName},
    {"IncomingCallBox12", kCaption, nullptr, kFont, 12, 0, 0, 88, 32, kBoxStyle, kNumberOnly},
    {"IncomingCallBox13", kCaption, nullptr, kFont, 12, 0, 0, 88, 20, kBoxStyle, kNameOnly},
    {"IncomingCallBox20", kCaption, nullptr, kFont, 36, 0, 0, 88, 65, kBoxStyle, kLargeAll},
    {"IncomingCallBox21", kCaption, nullptr, kFont, 36, 0, 0, 88, 48, kBoxStyle, kNumberAndName},
    {"IncomingCallBox22", kCaption, nullptr, kFont, 36, 0, 0, 88, 32, kBoxStyle, kNumberOnly},
    {"IncomingCallBox23", kCaption, nullptr, kFont, 36, 0, 0, 88, 20, kBoxStyle, kNameOnly},
};

}  // namespace resources
