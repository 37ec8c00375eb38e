// A small window from the sample template, for a person to try the window
// services: the list takes rows, the button and Alt+P toggle, the menu opens
// a dialog, the About item a message box, Help a help topic.
#include "platform/examples/sample_templates.h"
#include "platform/window.h"

#include <cstdlib>
#include <string>

namespace {

HWND g_main;

LRESULT SettingsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    for (const char* p : {"Same as Primary", "COM1", "COM2"})
      ComboBox_AddString(GetDlgItem(dlg, IDC_SAMPLE_COMBO), p);
    ComboBox_SetCurSel(GetDlgItem(dlg, IDC_SAMPLE_COMBO), 0);
    // The call names a first and a last id and the one to check, so the ids of a group have to be
    // consecutive: 801 to 803 here, with 802 checked.
    CheckRadioButton(dlg, IDC_SAMPLE_SMALL, IDC_SAMPLE_LARGE, IDC_SAMPLE_MEDIUM);
    CheckRadioButton(dlg, IDC_SAMPLE_ODD, IDC_SAMPLE_EVEN, IDC_SAMPLE_ODD);
    SetDlgItemText(dlg, IDC_SAMPLE_EDIT, "10");
    // Nonzero lets DialogBox put the focus on the first tab stop.
    return 1;
  }
  // The id of the button becomes the result of DialogBox. Escape and the close box arrive as
  // IDCANCEL.
  if (msg == WM_COMMAND && (wParam == IDOK || wParam == IDCANCEL || wParam == IDC_SAMPLE_SAVE)) {
    EndDialog(dlg, static_cast<LRESULT>(wParam));
    return 1;
  }
  return 0;
}

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFOCUS:
      // The window has no use for the keyboard itself and hands the focus on to the list.
      SetFocus(GetDlgItem(hwnd, IDC_SAMPLE_LIST));
      return 0;
    case WM_COMMAND:
      switch (wParam) {
        case IDM_SAMPLE_OPEN:
          // Runs its own loop and returns only when the dialog is over.
          DialogBox("SampleBox", hwnd, SettingsProc);
          return 0;
        case IDM_SAMPLE_ABOUT:
          MessageBox(hwnd, "Window services demo.", "About", MB_OK | MB_ICONINFORMATION);
          return 0;
        case IDM_SAMPLE_EXIT:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case IDC_SAMPLE_BUTTON:
        case IDM_SAMPLE_TOGGLE: {
          HWND b = GetDlgItem(hwnd, IDC_SAMPLE_BUTTON);
          // The button's text is the only record of the state, so the click and Alt+P both read it
          // and turn it round.
          SetWindowText(b, GetWindowText(b) == "ON" ? "OFF" : "ON");
          return 0;
        }
      }
      return 0;
    case WM_DESTROY:
      // Ends RunMainLoop in main.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
  InitPlatform(argc, argv, ClockKind::Real);
  // Has to come before the window is created, which looks up "SampleWindow" by name.
  RegisterSampleResources(MainProc);
  g_main = CreateWindowFromTemplate("SampleWindow", nullptr);
  MoveWindowTo(g_main, 40, 40);
  ShowWindow(g_main, SW_SHOWNORMAL);
  HWND list = GetDlgItem(g_main, IDC_SAMPLE_LIST);
  ListBox_UseVariablePitchFont(list);
  // Three stops, one for each tab in the first rows; the last row has no tab and runs across the
  // columns.
  const int stops[] = {45, 90, 150};
  ListBox_SetTabStops(list, stops);
  for (const char* row :
       {"12/24/99\t 9:05 am\t555-123-4567\tSMITH JOHN", "12/24/99\t10:17 am\t555-7654\tDOE JANE",
        "12/25/99\t 1:02 pm\tOUT OF AREA\tNAME UNAVAILABLE", "     Paged 555-1234 with 555 1234."})
    ListBox_AddString(list, row);
  ListBox_SetCurSel(list, 1);
  SetDlgItemText(g_main, IDC_SAMPLE_STATUS, "Waiting for Call");
  SetFocus(list);
  // Posted, so the dialog opens from inside the main loop; sent, it would hold up main here until
  // it was closed.
  if (argc > 1 && std::string(argv[1]) == "--dialog") PostMessage(g_main, WM_COMMAND, IDM_SAMPLE_OPEN, 0);
  const int code = RunMainLoop(g_main, LoadAccelerators("Sample"), nullptr);
  ShutdownPlatform();
  return code;
}
