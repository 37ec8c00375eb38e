// Top-level windows and dialogs built from templates, sized in dialog units
// of the template's font.
#include "platform/internal.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QMenuBar>
#include <QWidget>
#include <QWindow>

#include <cstring>

using namespace platform_internal;

namespace {

const QColor kDialogFace(0xD4, 0xD0, 0xC8);

QString MapFamily(const char* family) {
  const QString f = QString::fromUtf8(family ? family : "").toLower();
  if (f.isEmpty() || f.contains("sans") || f == "helv" || f == "system" || f == "arial")
    return QStringLiteral("DejaVu Sans");
  if (f.contains("courier") || f.contains("mono")) return QStringLiteral("DejaVu Sans Mono");
  if (f.contains("roman") || f.contains("times") || f.contains("serif")) return QStringLiteral("DejaVu Serif");
  return QString::fromUtf8(family);
}

// Horizontal base unit: the average width of the letters, rounded as the
// classic dialog manager does; vertical base unit: the font's height.
void SetDialogUnits(HWND h) {
  QFontMetrics fm(h->font);
  const int letters = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  const int baseX = (letters / 26 + 1) / 2;
  h->unitX = baseX / 4.0;
  h->unitY = fm.height() / 8.0;
}

int Px(int du, double unit) { return static_cast<int>(du * unit + (du < 0 ? -0.5 : 0.5)); }

void BuildMenu(HWND h, const MenuBarTemplate& menu) {
  auto* bar = new QMenuBar(h->widget);
  bar->setNativeMenuBar(false);
  for (const MenuTemplate& m : menu.menus) {
    QMenu* popup = bar->addMenu(QString::fromUtf8(m.text));
    for (const MenuItemTemplate& item : m.items) {
      if (!item.text) {
        popup->addSeparator();
        continue;
      }
      QAction* action = popup->addAction(QString::fromUtf8(item.text));
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, action, [h, command] {
        if (Live(h) && h->enabled) PostMessage(h, WM_COMMAND, static_cast<WPARAM>(command), 0);
      });
      h->menuCommands[command] = action;
    }
  }
  h->menuBar = bar;
}

}  // namespace

namespace platform_internal {

QFont TemplateFont(const char* family, int pointSize) {
  QFont font(MapFamily(family));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(pointSize > 0 ? pointSize : 8);
  return font;
}

HWND BuildWindow(const DialogTemplate& tpl, HWND owner, bool isDialog, WindowProc proc) {
  State& s = S();
  auto* h = new WindowObject;
  h->isDialog = isDialog;
  h->owner = Live(owner) ? TopLevelOf(owner) : nullptr;
  h->style = tpl.style;
  h->proc = proc;
  h->templateName = tpl.name ? tpl.name : "";
  h->font = TemplateFont(tpl.fontName, tpl.pointSize);
  SetDialogUnits(h);
  s.live.insert(h);
  s.topLevels.push_back(h);

  Qt::WindowFlags flags = (isDialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (tpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (tpl.style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  auto* frame = new QWidget(nullptr, flags);
  frame->setProperty("vantu_hwnd", QVariant::fromValue<void*>(h));
  frame->setFont(h->font);
  frame->setWindowTitle(QString::fromUtf8(tpl.caption ? tpl.caption : ""));
  frame->setFocusPolicy(Qt::StrongFocus);
  h->widget = frame;

  const WindowClass* wc = isDialog ? nullptr : FindWindowClass(tpl.className);
  if (wc && wc->menuName)
    if (const MenuBarTemplate* menu = FindMenu(wc->menuName)) BuildMenu(h, *menu);
  if (wc && wc->iconName) {
    const std::string icon = FindIconPath(wc->iconName);
    if (!icon.empty()) frame->setWindowIcon(QIcon(QString::fromStdString(icon)));
  }
  const int menuHeight = h->menuBar ? h->menuBar->sizeHint().height() : 0;
  const int cw = Px(tpl.cx, h->unitX), ch = Px(tpl.cy, h->unitY);
  if (h->menuBar) h->menuBar->setGeometry(0, 0, cw, menuHeight);
  auto* client = new QWidget(frame);
  client->setGeometry(0, menuHeight, cw, ch);
  QPalette pal = client->palette();
  pal.setColor(QPalette::Window, isDialog ? kDialogFace : QColor(Qt::white));
  client->setPalette(pal);
  client->setAutoFillBackground(true);
  h->client = client;
  frame->setFixedSize(cw, ch + menuHeight);

  // A dialog's place counts from its owner's client area, a window's from the screen.
  QPoint origin(0, 0);
  if (h->owner) {
    origin = h->owner->client->mapToGlobal(QPoint(0, 0));
    frame->winId();
    h->owner->widget->winId();
    frame->windowHandle()->setTransientParent(h->owner->widget->windowHandle());
  }
  PlaceFrameAt(frame, origin + QPoint(Px(tpl.x, h->unitX), Px(tpl.y, h->unitY)));

  if (!isDialog && SendMessage(h, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (!Live(h)) return nullptr;

  for (const ControlTemplate& ct : tpl.controls) {
    auto* c = new WindowObject;
    c->isControl = true;
    c->parent = h;
    c->kind = ct.kind;
    c->id = ct.id;
    c->style = ct.style;
    c->proc = ControlProc;
    s.live.insert(c);
    h->controls.push_back(c);
    MakeControl(h, c, ct);
  }
  // Decorations stay beneath the controls they surround.
  for (HWND c : h->controls) {
    const bool decoration = c->kind == ControlKind::ShadedPanel || c->kind == ControlKind::Frame ||
                            c->kind == ControlKind::GroupBox || c->kind == ControlKind::HLine ||
                            c->kind == ControlKind::VLine;
    if (!decoration) c->widget->raise();
  }
  return h;
}

}  // namespace platform_internal

HWND CreateWindowFromTemplate(const char* templateName, HWND owner) {
  const DialogTemplate* tpl = FindDialogTemplate(templateName);
  if (!tpl) return nullptr;
  const WindowClass* wc = FindWindowClass(tpl->className);
  return BuildWindow(*tpl, owner, false, wc ? wc->proc : DefWindowProc);
}
