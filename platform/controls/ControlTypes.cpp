// Type information of the controls' types and events, the registration blocks of the control
// classes, and the publishing helpers' support.
#include "controls/Controls.h"

// [SECTION] Type information ---------------------------------------------------------------------

DEFINE_ENUM_TYPEINFO(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom)
DEFINE_SET_TYPEINFO(TAlignSet, TAlign)
DEFINE_ENUM_TYPEINFO(TAnchorKind, akLeft, akTop, akRight, akBottom)
DEFINE_SET_TYPEINFO(TAnchors, TAnchorKind)
DEFINE_ENUM_TYPEINFO(TControlStyleItem, csAcceptsControls, csCaptureMouse, csDesignInteractive,
                     csClickEvents, csFramed, csSetCaption, csOpaque, csDoubleClicks, csFixedWidth,
                     csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
                     csDisplayDragImage, csReflector, csActionClient, csMenuEvents,
                     csNeedsBorderPaint, csParentBackground, csPannable, csAlignWithMargins,
                     csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint)
DEFINE_SET_TYPEINFO(TControlStyle, TControlStyleItem)
DEFINE_ENUM_TYPEINFO(TControlStateItem, csLButtonDown, csClicked, csPalette, csReadingState,
                     csAlignmentNeeded, csFocusing, csCreating, csPaintCopy, csCustomPaint,
                     csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating,
                     csAligning, csGlassPaint, csPrintClient)
DEFINE_SET_TYPEINFO(TControlState, TControlStateItem)
DEFINE_ENUM_TYPEINFO(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble,
                     ssTouch, ssPen, ssCommand, ssHorizontal)
DEFINE_SET_TYPEINFO(TShiftState, TShiftStateItem)
DEFINE_ENUM_TYPEINFO(TMouseButton, mbLeft, mbRight, mbMiddle)
DEFINE_KIND_TYPEINFO(TCaption, tkUString)
DEFINE_KIND_TYPEINFO(TImeName, tkUString)
DEFINE_ENUM_TYPEINFO(TImeMode, imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira,
                     imSKata, imKata, imChinese, imSHanguel, imHanguel)
DEFINE_ENUM_TYPEINFO(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign,
                     bdRightToLeftReadingOnly)
DEFINE_ENUM_TYPEINFO(TDragMode, dmManual, dmAutomatic)
DEFINE_ENUM_TYPEINFO(TDragState, dsDragEnter, dsDragLeave, dsDragMove)
DEFINE_ENUM_TYPEINFO(TDragKind, dkDrag, dkDock)
DEFINE_ENUM_TYPEINFO(TDragMessage, dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel,
                     dmFindTarget)
DEFINE_ENUM_TYPEINFO(THelpType, htKeyword, htContext)
DEFINE_INTEGER_TYPEINFO(THelpContext)
DEFINE_ORDINAL_TYPEINFO(TBorderWidth, tkInteger, otSLong, 0, 2147483647LL)
DEFINE_ORDINAL_TYPEINFO(TTabOrder, tkInteger, otSWord, -1, 32767)
DEFINE_ORDINAL_TYPEINFO(TConstraintSize, tkInteger, otSLong, 0, 2147483647LL)
DEFINE_INTEGER_TYPEINFO(TModalResult)
DEFINE_ORDINAL_TYPEINFO(TShortCut, tkInteger, otUWord, 0, 65535)

DEFINE_METHOD_TYPEINFO(TMouseEvent,
                       "Sender: TObject; Button: TMouseButton; Shift: TShiftState; X: Integer; "
                       "Y: Integer")
DEFINE_METHOD_TYPEINFO(TMouseMoveEvent,
                       "Sender: TObject; Shift: TShiftState; X: Integer; Y: Integer")
DEFINE_METHOD_TYPEINFO(TKeyEvent, "Sender: TObject; var Key: Word; Shift: TShiftState")
DEFINE_METHOD_TYPEINFO(TKeyPressEvent, "Sender: TObject; var Key: Char")
DEFINE_METHOD_TYPEINFO(
    TMouseWheelEvent,
    "Sender: TObject; Shift: TShiftState; WheelDelta: Integer; MousePos: TPoint; "
    "var Handled: Boolean")
DEFINE_METHOD_TYPEINFO(
    TMouseWheelUpDownEvent,
    "Sender: TObject; Shift: TShiftState; MousePos: TPoint; var Handled: Boolean")
DEFINE_METHOD_TYPEINFO(
    TDragOverEvent,
    "Sender: TObject; Source: TObject; X: Integer; Y: Integer; State: TDragState; "
    "var Accept: Boolean")
DEFINE_METHOD_TYPEINFO(TDragDropEvent, "Sender: TObject; Source: TObject; X: Integer; Y: Integer")
DEFINE_METHOD_TYPEINFO(TStartDragEvent, "Sender: TObject; var DragObject: TDragObject")
DEFINE_METHOD_TYPEINFO(TEndDragEvent, "Sender: TObject; Target: TObject; X: Integer; Y: Integer")
DEFINE_METHOD_TYPEINFO(TContextPopupEvent,
                       "Sender: TObject; MousePos: TPoint; var Handled: Boolean")
DEFINE_METHOD_TYPEINFO(TCanResizeEvent,
                       "Sender: TObject; var NewWidth: Integer; var NewHeight: Integer; "
                       "var Resize: Boolean")
DEFINE_METHOD_TYPEINFO(TConstrainedResizeEvent,
                       "Sender: TObject; var MinWidth: Integer; var MinHeight: Integer; "
                       "var MaxWidth: Integer; var MaxHeight: Integer")

// [SECTION] Registration blocks ------------------------------------------------------------------

// TControl publishes its position, cursor, hint and help; the rest is published by descendants
// (PublishControlProperties).
REGISTER_CLASS(TControl, "Controls") {
  // The four bounds carry neither a default nor a stored test, so nothing registered here lets a
  // writer leave them out, not even when a value is 0.
  B.Property("Left", TypeInfo(Integer), &TControl::GetLeft, &TControl::SetLeft);
  B.Property("Top", TypeInfo(Integer), &TControl::GetTop, &TControl::SetTop);
  B.Property("Width", TypeInfo(Integer), &TControl::GetWidth, &TControl::SetWidth);
  B.Property("Height", TypeInfo(Integer), &TControl::GetHeight, &TControl::SetHeight);
  // The default has to match the initial value of FCursor in the class. A property equal to its
  // default is left out of the form file, so after reading the control keeps whatever it was
  // constructed with.
  B.Property("Cursor", TypeInfo(TCursor), &TControl::GetCursor, &TControl::SetCursor)
      .Default(crDefault);
  // Hint and HelpContext are not written while the control's action supplies them.
  B.Property("Hint", TypeInfo(String), &TControl::GetHint, &TControl::SetHint)
      .Stored(&TControl::IsHintStored);
  // The default is named explicitly because htContext is the second value of THelpType (ordinal
  // 1); a default of 0 would mean htKeyword. It agrees with the initial HelpType in TControlExtra.
  B.Property("HelpType", TypeInfo(THelpType), &TControl::GetHelpType, &TControl::SetHelpType)
      .Default(htContext);
  // Unlike Hint and HelpContext, the keyword is not among the values ActionChange takes from an
  // action, so it needs no stored test.
  B.Property("HelpKeyword", TypeInfo(String), &TControl::GetHelpKeyword, &TControl::SetHelpKeyword);
  // Two conditions apply: a context of 0 is the default and is not written, and a context of 120
  // is written only if IsHelpContextStored agrees. PublishControlProperty repeats this
  // registration for descendants, so change the default or the test in both places.
  B.Property("HelpContext", TypeInfo(THelpContext), &TControl::GetHelpContext,
             &TControl::SetHelpContext)
      .Default(0)
      .Stored(&TControl::IsHelpContextStored);
}

// The block is empty on purpose: windowed names such as TabStop and TabOrder are published by
// descendants through PublishControlProperties, which accepts them only for classes derived from
// TWinControl.
REGISTER_CLASS(TWinControl, "Controls") {}
// A descendant of this class that asks for a windowed name such as TabStop gets EPropertyError,
// because it does not derive from TWinControl.
REGISTER_CLASS(TGraphicControl, "Controls") {}
REGISTER_CLASS(TCustomControl, "Controls") {}

// These limits reach a form file through the Constraints property, which a control has only when
// its class publishes that name. Each default of 0 matches the field's initial value and means no
// limit, so with MinWidth at 200 and the rest untouched only MinWidth differs from its default.
REGISTER_CLASS(TSizeConstraints, "Controls") {
  // TConstraintSize is a plain alias of Integer, so the range 0 to 2147483647 exists only in the
  // type information; the compiler does not enforce it on callers of the setter.
  B.Property("MaxHeight", TypeInfo(TConstraintSize), &TSizeConstraints::GetMaxHeight,
             &TSizeConstraints::SetMaxHeight)
      .Default(0);
  B.Property("MaxWidth", TypeInfo(TConstraintSize), &TSizeConstraints::GetMaxWidth,
             &TSizeConstraints::SetMaxWidth)
      .Default(0);
  B.Property("MinHeight", TypeInfo(TConstraintSize), &TSizeConstraints::GetMinHeight,
             &TSizeConstraints::SetMinHeight)
      .Default(0);
  B.Property("MinWidth", TypeInfo(TConstraintSize), &TSizeConstraints::GetMinWidth,
             &TSizeConstraints::SetMinWidth)
      .Default(0);
}

// Nothing is published because the canvas holds only run-time state: its control and the device
// context borrowed from it.
DEFINE_CLASS(TControlCanvas, "Controls") {}
DEFINE_CLASS(TDragObject, "Controls") {}
// The class adds no members to TDragObject; its type alone marks an object that the drag code
// frees.
DEFINE_CLASS(TDragObjectEx, "Controls") {}
DEFINE_CLASS(TBaseDragControlObject, "Controls") {}
DEFINE_CLASS(TDragControlObject, "Controls") {}
// This derives from TDragControlObject, not from TDragObjectEx, so a class test for TDragObjectEx
// alone does not cover it although the drag code frees both.
DEFINE_CLASS(TDragControlObjectEx, "Controls") {}

// [SECTION] Publishing helpers -------------------------------------------------------------------

namespace fw_detail {
// Both failing ends of PublishControlProperty come here: an unknown name, and a windowed name on a
// control without a window. The header declares it noreturn, so every path must throw. Asking for
// TabStop on a graphic control gives "Property TabStop does not exist".
void RaiseUnknownControlProperty(const char* AName) {
  throw EPropertyError(Format("Property %s does not exist", {String(AName)}));
}
}  // namespace fw_detail

// All three pointers start as null through the member initializers, so code must test a hook
// before calling it. This is constant initialization, done before any dynamic initializer runs, so
// a unit that fills the hooks during start-up is not overwritten.
TPopupMenuHooks PopupMenuHooks;
