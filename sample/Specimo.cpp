// Specimo: a tiny Windows program that exists for its resources. It shows
// one dialog-style window and ends when its button is pressed; the pictures,
// icons, cursors, clip, form and version information it carries are there
// for Trovex's resource browser to find.
//
// The window is built by hand with plain Win32 to the layout its form
// resource describes.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

namespace {

constexpr wchar_t kApplicationTitle[] = L"Test application for Resource Browsing";
constexpr wchar_t kCaption[] = L"Test program for Trovex";
constexpr wchar_t kWelcome[] = L"Welcome!";
constexpr wchar_t kText[] =
    L"Try out browsing this unspectacular application with Trovex's Browser!\r\n"
    L"It contains some \"hidden\" stuff just to demonstrate you what the Grabber does..";

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kApplicationClass[] = L"SpecimoApplication";

constexpr int kClientWidth = 441;
constexpr int kClientHeight = 118;
constexpr COLORREF kNavy = RGB(0, 0, 128);

enum ControlId { kBevel = 100, kImage1, kWelcomeLabel, kImage2, kTextLabel };

HINSTANCE instance;
HWND application;  // owns the form; its button on the taskbar carries the application title
HWND form;
HFONT textFont;
HFONT headingFont;

HFONT MakeFont(int height, int weight) {
    return CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Arial");
}

HWND AddControl(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, int left, int top,
                int width, int height, HFONT font) {
    HWND control =
        CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, left, top, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void BuildForm(HWND window) {
    AddControl(window, L"STATIC", L"", SS_ETCHEDFRAME, kBevel, 8, 8, 425, 73, nullptr);

    HWND image1 = AddControl(window, L"STATIC", L"", SS_BITMAP, kImage1, 18, 14, 35, 36, nullptr);
    // The gem is drawn on silver, which this flag turns into the face colour.
    HANDLE gem = LoadImageW(instance, L"BITMAP3", IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    SendMessageW(image1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(gem));

    AddControl(window, L"STATIC", kWelcome, SS_LEFT | SS_NOPREFIX, kWelcomeLabel, 62, 22, 79, 19,
               headingFont);

    HWND image2 = AddControl(window, L"STATIC", L"", SS_ICON, kImage2, 391, 16, 32, 32, nullptr);
    HANDLE chest = LoadImageW(instance, L"MAINICON", IMAGE_ICON, 32, 32, 0);
    SendMessageW(image2, STM_SETICON, reinterpret_cast<WPARAM>(chest), 0);

    AddControl(window, L"STATIC", kText, SS_LEFT | SS_NOPREFIX, kTextLabel, 18, 52, 407, 28, textFont);

    AddControl(window, L"BUTTON", L"&OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK, 183, 88, 75, 25, textFont);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        BuildForm(window);
        return 0;
    case WM_ACTIVATE:
        // The button is the only control that takes the focus.
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(GetDlgItem(window, IDOK));
        return 0;
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetDlgCtrlID(control) == kWelcomeLabel ? kNavy : GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_COMMAND:
        // The button is both the default and the cancel button: Enter,
        // Escape and a click all close the window.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_DESTROY:
        form = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The application window is never seen: when the taskbar activates it
    // the form takes over, and closing it from the taskbar closes the form.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && form) {
        SetActiveWindow(form);
        return 0;
    }
    if (message == WM_CLOSE) {
        if (form) DestroyWindow(form);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Register(const wchar_t* name, WNDPROC proc, HICON icon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the standard arrow
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int showCommand) {
    instance = hInstance;
    HICON icon = LoadIconW(instance, L"MAINICON");
    if (!Register(kApplicationClass, ApplicationProc, icon) || !Register(kFormClass, FormProc, icon))
        return 1;

    textFont = MakeFont(-11, FW_NORMAL);
    headingFont = MakeFont(-16, FW_BOLD);

    // A window of no size that only carries the title and the taskbar button.
    int cx = GetSystemMetrics(SM_CXSCREEN) / 2, cy = GetSystemMetrics(SM_CYSCREEN) / 2;
    application =
        CreateWindowExW(0, kApplicationClass, kApplicationTitle, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, cx,
                        cy, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!application) return 1;
    ShowWindow(application, SW_SHOWNORMAL);

    // Dialog frame with a caption and no border icons, centred on the screen.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, kClientWidth, kClientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    form = CreateWindowExW(exStyle, kFormClass, kCaption, style, cx - width / 2, cy - height / 2, width,
                           height, application, nullptr, instance, nullptr);
    if (!form) return 1;
    ShowWindow(form, showCommand == SW_HIDE ? SW_SHOWNORMAL : showCommand);
    UpdateWindow(form);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (form && IsDialogMessageW(form, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyWindow(application);
    DeleteObject(textFont);
    DeleteObject(headingFont);
    return static_cast<int>(msg.wParam);
}
