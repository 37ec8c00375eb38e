// Top-level windows and dialogs built from templates, sized in dialog units
// of the template's font.
#include "platform/internal.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace platform::internal;

namespace {

// Matching runs on a lower-cased copy, and the order of the tests matters: "MS Sans Serif"
// contains both "sans" and "serif" and has to be caught by the first test, or it would end up as
// the serif face. A null or empty name also gives DejaVu Sans. A name that no test catches is
// returned as it was given, capitals kept.
QString MapFamily(const char* family) {
  const QString f = QString::fromUtf8(family ? family : "").toLower();
  if (f.isEmpty() || f.contains("sans") || f == "helv" || f == "system" || f == "arial")
    return QStringLiteral("DejaVu Sans");
  if (f.contains("courier") || f.contains("mono")) return QStringLiteral("DejaVu Sans Mono");
  if (f.contains("roman") || f.contains("times") || f.contains("serif"))
    return QStringLiteral("DejaVu Serif");
  return QString::fromUtf8(family);
}

// A horizontal unit is a quarter of the average character width, a vertical one an eighth of the
// font's height. With an average width of 7, unitX is 1.75. The font must be set in h before this
// runs.
void SetDialogUnits(WindowObject* h) {
  h->unitX = AverageCharWidth(h->font) / 4.0;
  h->unitY = QFontMetrics(h->font).height() / 8.0;
}

void BuildMenu(WindowObject* h, const MenuBarTemplate& menu) {
  auto* bar = new QMenuBar(h->widget);  // owned by the frame
  bar->setNativeMenuBar(false);
  const HWND window = h->handle;
  for (const MenuTemplate& m : menu.menus) {
    QMenu* popup = bar->addMenu(QString::fromUtf8(m.text));
    for (const MenuItemTemplate& item : m.items) {
      if (!item.text) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(QString::fromUtf8(item.text));
      const int command = item.command;
      // The lambda keeps the handle rather than the pointer and looks the window up when the item
      // is chosen. A command for a window that is gone or disabled is dropped.
      QObject::connect(action, &QAction::triggered, action, [window, command] {
        WindowObject* w = Find(window);
        if (w && w->enabled) PostMessage(window, WM_COMMAND, static_cast<WPARAM>(command), 0);
      });
      // If two items share a command, the later one replaces the earlier here, so SetMenuItemText
      // and EnableMenuItem reach only the later.
      h->menuCommands[command] = action;
    }
  }
  h->menuBar = bar;
}

// Keeps the menu bar, the client area and its controls fitted to a
// resizable frame.
class FrameResizer : public QObject {
 public:
  FrameResizer(HWND window, QObject* parent) : QObject(parent), window_(window) {}
  // Each path returns false, so the frame still handles the resize itself after its parts have
  // been fitted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Resize) return false;
    WindowObject* w = Find(window_);
    if (!w || !w->client) return false;
    const QSize size = w->widget->size();
    const int menuHeight = w->menuBar ? w->menuBar->height() : 0;
    if (w->menuBar) w->menuBar->setGeometry(0, 0, size.width(), menuHeight);
    w->client->setGeometry(0, menuHeight, size.width(), size.height() - menuHeight);
    // While BuildWindow is still at work there may be no controls yet to lay out.
    if (!w->controls.empty()) LayOutControls(w);
    return false;
  }

 private:
  HWND window_;
};

}  // namespace

namespace platform::internal {

double AverageCharWidth(const QFont& font) {
  QFontMetrics fm(font);
  const int letters =
      fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Whole pixels, rounded as the old platform's dialog units are.
  return (letters / 26 + 1) / 2;  // NOLINT(bugprone-integer-division): the rounding is the point
}

// Rounds to the nearest pixel, halves away from zero, as the cast alone would cut towards zero. At
// 1.75 pixels a unit, 2 units are 3.5 and give 4, and -2 units give -4.
int DialogUnitsToPixels(int units, double pixelsPerUnit) {
  return static_cast<int>(units * pixelsPerUnit + (units < 0 ? -0.5 : 0.5));
}

Qt::WindowFlags DialogWindowFlags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowCloseButtonHint;
}

QFont TemplateFont(const char* family, int pointSize) {
  QFont font(MapFamily(family));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize > 0 ? pointSize : 8);
  return font;
}

// Returns null when the window refuses its creation or is destroyed during it. The window is
// registered first, so that its handle exists for the frame's property, the menu and WM_CREATE.
HWND BuildWindow(const DialogTemplate& tpl, HWND owner, bool isDialog, WindowProc proc) {
  State& s = S();
  auto obj = std::make_shared<WindowObject>();
  WindowObject* h = obj.get();
  const HWND hwnd = AddWindow(std::move(obj));
  h->isDialog = isDialog;
  h->owner = TopLevelOf(owner);
  h->style = tpl.style;
  h->proc = proc;
  h->templateName = tpl.name ? tpl.name : "";
  h->font = TemplateFont(tpl.fontName, tpl.pointSize);
  SetDialogUnits(h);
  s.topLevels.push_back(hwnd);

  Qt::WindowFlags flags =
      isDialog ? DialogWindowFlags() : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // Dialogs have both of these from DialogWindowFlags already, so the style makes a difference to
  // plain windows only.
  if (tpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (!isDialog && (tpl.style & WS_MINIMIZEBOX)) flags |= Qt::WindowMinimizeButtonHint;
  if (!isDialog && (tpl.style & WS_THICKFRAME)) flags |= Qt::WindowMaximizeButtonHint;
  h->frame = std::make_unique<QWidget>(nullptr, flags);
  QWidget* frame = h->frame.get();
  frame->setProperty("vantu_hwnd", QVariant::fromValue<void*>(hwnd));
  frame->setFont(h->font);
  frame->setWindowTitle(QString::fromUtf8(tpl.caption ? tpl.caption : ""));
  frame->setFocusPolicy(Qt::StrongFocus);
  h->widget = frame;

  const WindowClass* wc = isDialog ? nullptr : FindWindowClass(tpl.className);
  if (wc && wc->menuName)
    if (const MenuBarTemplate* menu = FindMenu(wc->menuName)) BuildMenu(h, *menu);
  if (wc && wc->iconName) {
    const std::string icon = FindIconPath(wc->iconName);
    // Every window of the program shows it, those of Qt's own boxes and help included.
    if (!icon.empty()) QApplication::setWindowIcon(QIcon(QString::fromStdString(icon)));
  }
  // The template's height is that of the client area alone; the menu bar's height is added to the
  // frame on top of it.
  const int menuHeight = h->menuBar ? h->menuBar->sizeHint().height() : 0;
  const int cw = DialogUnitsToPixels(tpl.cx, h->unitX), ch = DialogUnitsToPixels(tpl.cy, h->unitY);
  if (h->menuBar) h->menuBar->setGeometry(0, 0, cw, menuHeight);
  auto* client = new QWidget(frame);  // owned by the frame
  client->setGeometry(0, menuHeight, cw, ch);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, isDialog ? FaceColor() : QColor(Qt::white));
  client->setPalette(pal);
  client->setAutoFillBackground(true);
  h->client = client;
  h->templateClient = QSize(cw, ch);
  // A sizable frame may grow but not shrink below its template's size. Any other gets equal
  // minimum and maximum sizes, which is how CloseUpBand recognises it later.
  if (!isDialog && (tpl.style & WS_THICKFRAME)) {
    frame->setMinimumSize(cw, ch + menuHeight);
    frame->resize(cw, ch + menuHeight);
    frame->installEventFilter(new FrameResizer(hwnd, frame));
  } else {
    frame->setFixedSize(cw, ch + menuHeight);
  }

  // A dialog's place counts from its owner's client area, a window's from the screen.
  QPoint origin(0, 0);
  if (WindowObject* o = Find(h->owner)) {
    origin = o->client->mapToGlobal(QPoint(0, 0));
    // Asking for winId creates the native windows; until then windowHandle() may be null and there
    // is nothing to tie together.
    frame->winId();
    o->widget->winId();
    frame->windowHandle()->setTransientParent(o->widget->windowHandle());
  }
  PlaceFrameAt(frame,
               origin + QPoint(DialogUnitsToPixels(tpl.x, h->unitX), DialogUnitsToPixels(tpl.y, h->unitY)));

  // Sent before the controls are made, so a handler of WM_CREATE cannot find them yet. Dialogs are
  // not sent it here.
  if (!isDialog && SendMessage(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  h = Find(hwnd);  // its creation may have destroyed it
  if (!h) return nullptr;

  for (const ControlTemplate& ct : tpl.controls) {
    auto control = std::make_shared<WindowObject>();
    WindowObject* c = control.get();
    c->isControl = true;
    c->parent = hwnd;
    c->kind = ct.kind;
    c->id = ct.id;
    c->style = ct.style;
    c->proc = ControlProc;
    // Handles are listed in template order, which FindControl and CloseUpBand both depend on.
    h->controls.push_back(AddWindow(std::move(control)));
    MakeControl(h, c, ct);
  }
  // Widgets made later lie over earlier ones, so a panel could cover a control listed before it.
  // Raising the rest in list order puts them above the decoration and keeps their order among
  // themselves.
  for (HWND c : h->controls)
    if (!KindInfo(Find(c)->kind).decoration) Find(c)->widget->raise();
  PutControlsInTheirGroups(h);
  NameControlsByTheirLabels(h);
  return hwnd;
}

}  // namespace platform::internal

// A template whose class is not registered still gets a window, run by DefWindowProc alone.
HWND CreateWindowFromTemplate(const char* templateName, HWND owner) {
  const DialogTemplate* tpl = FindTemplateOrComplain(templateName);
  if (!tpl) return nullptr;
  const WindowClass* wc = FindWindowClass(tpl->className);
  return BuildWindow(*tpl, owner, false, wc ? wc->proc : DefWindowProc);
}
