// Makes the Qt widget for one control of a dialog template: the standard
// classes (buttons, edits, statics, list boxes, combo boxes, scroll bars,
// named by atom or by name) and the common controls. A control of any other
// class cannot be re-created; the dialog then drops controls from the end of
// its template until every one left can be, as the system's dialog manager
// does when a class is not registered.
#pragma once

#include <QRect>
#include <QSize>

#include "DialogUnits.h"

class QWidget;

namespace trovex {

struct DialogControl;
class DialogResources;

enum class ControlClass {
    Button,
    Edit,
    Static,
    ListBox,
    ScrollBar,
    ComboBox,
    ListView,
    TreeView,
    TabControl,
    Progress,
    TrackBar,
    UpDown,
    Animation,
    RichEdit,
    DateTime,
    MonthCalendar,
    IpAddress,
    HotKey,
    StatusBar,
    Toolbar,
    ComboBoxEx,
    Link,
    Header,
    Unknown,
};

// What the factory needs to know of the dialog a control goes into.
struct ControlContext {
    DialogUnits Units;
    // The height of a line of the dialog's font (items of lists and combo
    // boxes are this high).
    int LineHeight = 13;
    // The dialog's client area in pixels (bars align themselves to it).
    QSize Client;
    // 16-bit dialogs keep the flat look of their time: plain black borders.
    bool Win16 = false;
    DialogResources* Resources = nullptr;
};

struct CreatedControl {
    ControlClass Class = ControlClass::Unknown;
    QWidget* Outer = nullptr;  // the control with its border
    QWidget* Inner = nullptr;  // the control itself (Outer when it has no border)
};

class ControlFactory {
public:
    static ControlClass ClassOf(const DialogControl& control);
    static bool CanCreate(const DialogControl& control) { return ClassOf(control) != ControlClass::Unknown; }
    // The control's rectangle in client pixels, as the template places it.
    static QRect TemplateRect(const DialogControl& control, const DialogUnits& units);
    // Creates the control under `parent`; its class must be one CanCreate
    // accepts.
    static CreatedControl Create(const DialogControl& control, const ControlContext& context, QWidget* parent);
};

}  // namespace trovex
