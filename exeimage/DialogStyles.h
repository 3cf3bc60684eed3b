// Style bits of dialog templates and of the standard and common controls, as
// the template's style fields carry them. Only the bits that change how a
// dialog looks are named here.
#pragma once

#include <cstdint>

namespace trovex::dlg {

// Window styles (dialog and controls).
inline constexpr std::uint32_t kWsPopup = 0x80000000u;
// A window with neither this bit nor kWsPopup is an overlapped one; that style is zero, so it can
// only be recognised by the absence of both.
inline constexpr std::uint32_t kWsChild = 0x40000000u;
inline constexpr std::uint32_t kWsVisible = 0x10000000u;
inline constexpr std::uint32_t kWsDisabled = 0x08000000u;
// Two bits, so a plain non-zero test also accepts a window with only a border or only a dialog
// frame. A caption is present when (style & kWsCaption) == kWsCaption.
inline constexpr std::uint32_t kWsCaption = 0x00C00000u;  // border + dialog frame
inline constexpr std::uint32_t kWsBorder = 0x00800000u;
inline constexpr std::uint32_t kWsDlgFrame = 0x00400000u;
inline constexpr std::uint32_t kWsVScroll = 0x00200000u;
inline constexpr std::uint32_t kWsHScroll = 0x00100000u;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000u;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000u;
inline constexpr std::uint32_t kWsGroup = 0x00020000u;
// The same bit as kWsGroup: on a control it starts a group, on a dialog with a caption it asks for
// the minimize button. Which one applies depends on whose style is being read.
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000u;
// On a control this bit is the tab stop, so a button style of 0x50010000 says nothing about
// maximizing.
inline constexpr std::uint32_t kWsMaximizeBox = 0x00010000u;

// Extended window styles.
inline constexpr std::uint32_t kWsExDlgModalFrame = 0x00000001u;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080u;
inline constexpr std::uint32_t kWsExClientEdge = 0x00000200u;
inline constexpr std::uint32_t kWsExContextHelp = 0x00000400u;
// Numerically equal to kWsGroup, but it belongs to the extended style field. Testing it against
// the ordinary style would mistake a group start for a sunken edge.
inline constexpr std::uint32_t kWsExStaticEdge = 0x00020000u;

// Dialog styles.
inline constexpr std::uint32_t kDsSetFont = 0x0040u;
inline constexpr std::uint32_t kDsModalFrame = 0x0080u;
// Often set together with kDsSetFont as 0x48, the shell font style. The set-font bit is still
// there, so the template still carries its font fields.
inline constexpr std::uint32_t kDsFixedSys = 0x0008u;
inline constexpr std::uint32_t kDsCenter = 0x0800u;
// The dialog-style counterpart of kWsExContextHelp; either bit can ask for the help button in the
// caption.
inline constexpr std::uint32_t kDsContextHelp = 0x2000u;

// The atoms of the standard control classes in templates.
inline constexpr std::uint16_t kAtomButton = 0x80;
// Control styles below 0x10000 depend on the class, so the class has to be known before they are
// read: 0x4 is multi-line in an edit but vertical in a progress bar.
inline constexpr std::uint16_t kAtomEdit = 0x81;
inline constexpr std::uint16_t kAtomStatic = 0x82;
inline constexpr std::uint16_t kAtomListBox = 0x83;
inline constexpr std::uint16_t kAtomScrollBar = 0x84;
inline constexpr std::uint16_t kAtomComboBox = 0x85;

// Buttons: the low four bits are the kind.
inline constexpr std::uint32_t kBsTypeMask = 0x0F;
// Zero, so it cannot be found with a bit test; mask with kBsTypeMask and compare.
inline constexpr std::uint32_t kBsPushButton = 0x0;
inline constexpr std::uint32_t kBsDefPushButton = 0x1;
inline constexpr std::uint32_t kBsCheckBox = 0x2;
inline constexpr std::uint32_t kBsAutoCheckBox = 0x3;
inline constexpr std::uint32_t kBsRadioButton = 0x4;
inline constexpr std::uint32_t kBs3State = 0x5;
inline constexpr std::uint32_t kBsAuto3State = 0x6;
inline constexpr std::uint32_t kBsGroupBox = 0x7;
inline constexpr std::uint32_t kBsUserButton = 0x8;
// The kinds are numbers, not flags: 0x9 shares bits with kBsUserButton and kBsDefPushButton. A
// style of 0x50010009 masked with 0x0F gives 9, this kind and no other.
inline constexpr std::uint32_t kBsAutoRadioButton = 0x9;
inline constexpr std::uint32_t kBsPushBox = 0xA;
inline constexpr std::uint32_t kBsOwnerDraw = 0xB;
inline constexpr std::uint32_t kBsSplitButton = 0xC;
inline constexpr std::uint32_t kBsDefSplitButton = 0xD;
inline constexpr std::uint32_t kBsCommandLink = 0xE;
inline constexpr std::uint32_t kBsDefCommandLink = 0xF;
inline constexpr std::uint32_t kBsLeftText = 0x20;
inline constexpr std::uint32_t kBsHorizontalMask = 0x300;
inline constexpr std::uint32_t kBsLeft = 0x100;
inline constexpr std::uint32_t kBsRight = 0x200;
// Both side bits together mean centred, so test kBsLeft and kBsRight by comparing the value under
// kBsHorizontalMask. A masked value of zero leaves the alignment to the button kind's default.
inline constexpr std::uint32_t kBsCenter = 0x300;
// Lies outside the kind mask and changes only the look: 0x1003 is still an automatic check box,
// drawn like a push button.
inline constexpr std::uint32_t kBsPushLike = 0x1000;
inline constexpr std::uint32_t kBsMultiLine = 0x2000;
inline constexpr std::uint32_t kBsFlat = 0x8000;

// Edits.
inline constexpr std::uint32_t kEsAlignMask = 0x3;
// Left alignment is the zero value under kEsAlignMask and therefore has no constant.
inline constexpr std::uint32_t kEsCenter = 0x1;
inline constexpr std::uint32_t kEsRight = 0x2;
inline constexpr std::uint32_t kEsMultiLine = 0x4;
inline constexpr std::uint32_t kEsPassword = 0x20;
inline constexpr std::uint32_t kEsAutoHScroll = 0x80;
inline constexpr std::uint32_t kEsReadOnly = 0x800;

// Statics: the low five bits are the kind.
inline constexpr std::uint32_t kSsTypeMask = 0x1F;
inline constexpr std::uint32_t kSsLeft = 0x00;
inline constexpr std::uint32_t kSsCenter = 0x01;
inline constexpr std::uint32_t kSsRight = 0x02;
inline constexpr std::uint32_t kSsIcon = 0x03;
inline constexpr std::uint32_t kSsBlackRect = 0x04;
inline constexpr std::uint32_t kSsGrayRect = 0x05;
inline constexpr std::uint32_t kSsWhiteRect = 0x06;
inline constexpr std::uint32_t kSsBlackFrame = 0x07;
inline constexpr std::uint32_t kSsGrayFrame = 0x08;
inline constexpr std::uint32_t kSsWhiteFrame = 0x09;
inline constexpr std::uint32_t kSsUserItem = 0x0A;
inline constexpr std::uint32_t kSsSimple = 0x0B;
inline constexpr std::uint32_t kSsLeftNoWordWrap = 0x0C;
inline constexpr std::uint32_t kSsOwnerDraw = 0x0D;
inline constexpr std::uint32_t kSsBitmap = 0x0E;
inline constexpr std::uint32_t kSsEnhMetaFile = 0x0F;
// Needs the fifth bit of the mask. With a four-bit mask, as buttons use, 0x10 would become 0 and
// the line would pass for left-aligned text.
inline constexpr std::uint32_t kSsEtchedHorz = 0x10;
inline constexpr std::uint32_t kSsEtchedVert = 0x11;
inline constexpr std::uint32_t kSsEtchedFrame = 0x12;
// From here on the static styles are flags combined with a kind: 0x20E is a bitmap (0x0E) with
// kSsCenterImage.
inline constexpr std::uint32_t kSsRealSizeControl = 0x40;
inline constexpr std::uint32_t kSsNoPrefix = 0x80;
inline constexpr std::uint32_t kSsCenterImage = 0x200;
inline constexpr std::uint32_t kSsRealSizeImage = 0x800;
inline constexpr std::uint32_t kSsSunken = 0x1000;

// List boxes.
inline constexpr std::uint32_t kLbsNoIntegralHeight = 0x100;
inline constexpr std::uint32_t kLbsDisableNoScroll = 0x1000;

// Combo boxes: the low two bits are the kind.
inline constexpr std::uint32_t kCbsTypeMask = 0x3;
inline constexpr std::uint32_t kCbsSimple = 0x1;
inline constexpr std::uint32_t kCbsDropDown = 0x2;
// Has the bits of both other kinds, so a test for kCbsSimple or kCbsDropDown must compare the
// masked value.
inline constexpr std::uint32_t kCbsDropDownList = 0x3;

// Scroll bars.
inline constexpr std::uint32_t kSbsVert = 0x1;
// A scroll bar without this bit is horizontal.
inline constexpr std::uint32_t kSbsSizeBox = 0x8;
inline constexpr std::uint32_t kSbsSizeGrip = 0x10;

// Common controls.
inline constexpr std::uint32_t kCcsNoResize = 0x4;
inline constexpr std::uint32_t kCcsNoParentAlign = 0x8;
inline constexpr std::uint32_t kCcsNoDivider = 0x40;
inline constexpr std::uint32_t kCcsAlignMask = 0x3;
inline constexpr std::uint32_t kCcsTop = 0x1;
// Includes the bit of kCcsTop; compare under kCcsAlignMask, or a bar at the bottom is also taken
// for one at the top.
inline constexpr std::uint32_t kCcsBottom = 0x3;
inline constexpr std::uint32_t kLvsTypeMask = 0x3;
// The list kind is 3 and contains this bit too, so only a masked value of exactly 1 is the report
// view.
inline constexpr std::uint32_t kLvsReport = 0x1;
inline constexpr std::uint32_t kLvsNoColumnHeader = 0x4000;
inline constexpr std::uint32_t kTvsHasButtons = 0x1;
inline constexpr std::uint32_t kTvsHasLines = 0x2;
inline constexpr std::uint32_t kTvsLinesAtRoot = 0x4;
inline constexpr std::uint32_t kPbsVertical = 0x4;
inline constexpr std::uint32_t kTbsAutoTicks = 0x1;
inline constexpr std::uint32_t kTbsVert = 0x2;
// Without this bit and kTbsBoth the ticks are below the bar, or right of a vertical one; that
// default is zero.
inline constexpr std::uint32_t kTbsTop = 0x4;  // left for a vertical bar
inline constexpr std::uint32_t kTbsBoth = 0x8;
inline constexpr std::uint32_t kTbsNoTicks = 0x10;
inline constexpr std::uint32_t kUdsAlignRight = 0x4;
inline constexpr std::uint32_t kUdsAlignLeft = 0x8;
inline constexpr std::uint32_t kUdsAutoBuddy = 0x10;
inline constexpr std::uint32_t kUdsHorz = 0x40;
inline constexpr std::uint32_t kDtsUpDown = 0x1;
inline constexpr std::uint32_t kDtsShowNone = 0x2;
inline constexpr std::uint32_t kDtsLongDateFormat = 0x4;
// Contains kDtsUpDown, so a time picker passes the test for arrows as well. Compare all of 0x9 to
// tell it from a date picker that merely has arrows.
inline constexpr std::uint32_t kDtsTimeFormat = 0x9;
inline constexpr std::uint32_t kSbarsSizeGrip = 0x100;
inline constexpr std::uint32_t kTcsVertical = 0x80;
// Equal to kSbarsSizeGrip and kBsLeft; only the control's class tells them apart.
inline constexpr std::uint32_t kTcsButtons = 0x100;

// The command identifier of Cancel: a dialog closes on it.
inline constexpr std::uint32_t kIdCancel = 2;

}  // namespace trovex::dlg
