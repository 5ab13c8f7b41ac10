// Stored layouts of forms and frames: the RCDATA resource named after a class is read into a new
// instance of that class, its ancestors' layouts first; and the frames, which load the same way.
//
// How a stored form is loaded (TCustomForm::AfterConstruction, after the C++ constructors, when
// the form's final class is known and its owner has listed it):
//   1. the class chain from the form's class up to TForm is searched for layouts (the resource
//      "TFRMMAIN" for TfrmMain, usually resources/forms/TfrmMain.dfm);
//   2. each layout, ancestors first, is read by one TReader into the form: the reader constructs
//      the stored components in stored order and sets their plain properties, keeps every
//      reference until the whole layout is read, then resolves the references in stored order
//      (forward references therefore find their component) and binds published fields by name
//      and handlers by the form's published methods, then calls Loaded on every component read,
//      in creation order, the form first;
//   3. then OnCreate runs, then a stored Visible shows the form.

#include "controls/Forms.h"

#include "classes/Reader.h"
#include "classes/Resources.h"
#include "classes/StreamFormat.h"
#include "controls/Screen.h"

REGISTER_CLASS(TCustomFrame, "Forms") {}

REGISTER_CLASS(TFrame, "Forms") {
  PublishControlProperties(B, {"Align", "Anchors"});
  B.Property("AutoScroll", TypeInfo(Boolean), &TFrame::GetAutoScroll, &TFrame::SetAutoScroll)
      .Default(1);
  PublishControlProperties(B, {"AutoSize", "BiDiMode", "Constraints", "Color", "Ctl3D", "DragKind",
                               "DragMode", "Enabled", "Font"});
  B.Property("HorzScrollBar", &TFrame::GetHorzScrollBar, &TFrame::SetHorzScrollBar);
  B.Property("VertScrollBar", &TFrame::GetVertScrollBar, &TFrame::SetVertScrollBar);
  // A frame writes ParentBackground whatever its value.
  PublishControlProperties(B, {"ParentBackground"});
  B.NoDefaultValue().Stored(true);
  PublishControlProperties(
      B, {"ParentBiDiMode", "ParentColor",    "ParentCtl3D", "ParentFont",   "ParentShowHint",
          "ShowHint",       "StyleElements",  "TabOrder",    "TabStop",      "Visible",
          "OnClick",        "OnContextPopup", "OnDblClick",  "OnDragDrop",   "OnDragOver",
          "OnEndDrag",      "OnEnter",        "OnExit",      "OnMouseDown",  "OnMouseEnter",
          "OnMouseLeave",   "OnMouseMove",    "OnMouseUp",   "OnMouseWheel", "OnMouseWheelDown",
          "OnMouseWheelUp", "OnResize",       "OnStartDrag"});
}

namespace {

// "Form2.Button1" in a layout names a component of another form: the screen's forms are the
// roots the reader may look in.
TComponent* FindGlobalForm(const String& AName) {
  if (!Screen || AName.empty()) return nullptr;
  for (Integer I = 0; I < Screen->GetCustomFormCount(); ++I) {
    TCustomForm* F = Screen->GetCustomForms(I);
    if (SameText(F->GetName(), AName)) return F;
  }
  return nullptr;
}

struct TRegisterFinder {
  TRegisterFinder() { RegisterFindGlobalComponent(&FindGlobalForm); }
} RegisterFinder;

}  // namespace

// [SECTION] Reading layouts -----------------------------------------------------------------------

void ReadComponentRes(const String& AResName, TComponent* AInstance) {
  TResourceStream* Res = TResourceStream::Create(AResName, RT_RCDATA_NAME);
  TMemoryStream* Binary = nullptr;
  TReader* Reader = nullptr;
  try {
    TStream* Source = Res;
    switch (TestStreamFormat(Res)) {
      case sofText:
      case sofUTF8Text:
        // Layouts are kept as text; the reader takes the binary form.
        Binary = TMemoryStream::Create();
        ObjectTextToBinary(Res, Binary);
        Binary->SetPosition(0);
        Source = Binary;
        break;
      case sofBinary: {
        // A binary form file starts with its resource header, a bare stream with the signature.
        Byte First = 0;
        Res->ReadBuffer(&First, 1);
        Res->SetPosition(0);
        if (First == 0xFF) ReadResHeader(Res);
        break;
      }
      default:
        throw EReadError("Invalid stream format");
    }
    Reader = TReader::Create(Source, 4096);
    Reader->ReadRootComponent(AInstance);
  } catch (...) {
    if (Reader) Reader->Free();
    if (Binary) Binary->Free();
    Res->Free();
    throw;
  }
  Reader->Free();
  if (Binary) Binary->Free();
  Res->Free();
}

bool InitInheritedComponent(TComponent* AInstance, TClass ARootAncestor) {
  // The classes that have a layout, from the instance's class up to the root ancestor.
  std::vector<TClass> WithLayout;
  for (TClass C = AInstance->ClassType(); C && C != ARootAncestor; C = C->ClassParent()) {
    if (C == TComponent::StaticClass()) break;
    if (FindResource(RT_RCDATA_NAME, UpperCase(C->ClassName()))) WithLayout.push_back(C);
  }
  if (WithLayout.empty()) return false;
  // An ancestor's layout makes the components that the descendant's "inherited" records name.
  for (auto It = WithLayout.rbegin(); It != WithLayout.rend(); ++It)
    ReadComponentRes(UpperCase((*It)->ClassName()), AInstance);
  return true;
}

void TCustomForm::ReadStoredLayout() {
  if (GetComponentState().Contains(csDesignInstance)) return;
  // A TForm descendant is made from its layout; TForm itself and other form classes may have
  // one.
  TClass Root =
      InheritsFrom(TForm::StaticClass()) ? TForm::StaticClass() : TCustomForm::StaticClass();
  bool Found = InitInheritedComponent(this, Root);
  if (!Found && ClassType() != TForm::StaticClass() && InheritsFrom(TForm::StaticClass()))
    throw EResNotFound::CreateFmt("Resource %s not found", {ClassName()});
}

void TCustomForm::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // Form files end a form's properties with the resolution and the text height it was designed
  // with. Forms are not scaled, so both are only kept and written back.
  AFiler->DefineProperty("PixelsPerInch", TReaderProc::Bind<&TCustomForm::ReadPixelsPerInch>(this),
                         TWriterProc::Bind<&TCustomForm::WritePixelsPerInch>(this), true);
  AFiler->DefineProperty("TextHeight", TReaderProc::Bind<&TCustomForm::ReadTextHeight>(this),
                         TWriterProc::Bind<&TCustomForm::WriteTextHeight>(this), true);
}

void TCustomForm::ReadPixelsPerInch(TReader* AReader) { FPixelsPerInch = AReader->ReadInteger(); }
void TCustomForm::WritePixelsPerInch(TWriter* AWriter) { AWriter->WriteInteger(FPixelsPerInch); }

void TCustomForm::ReadTextHeight(TReader* AReader) { FTextHeight = AReader->ReadInteger(); }

void TCustomForm::WriteTextHeight(TWriter* AWriter) {
  Integer Height = FTextHeight;
  if (Height <= 0) {
    // Never read: the height of the form's font as the screen measures it.
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, GetFont()->GetHandle());
    TEXTMETRIC Metrics{};
    GetTextMetrics(DC, &Metrics);
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    Height = Metrics.tmHeight;
  }
  AWriter->WriteInteger(Height);
}

bool TCustomForm::IsFormSizeStored() const {
  return GetAutoScroll() || GetHorzScrollBar()->GetRange() != 0 ||
         GetVertScrollBar()->GetRange() != 0;
}

bool TCustomForm::IsClientSizeStored() const { return !IsFormSizeStored(); }

void TCustomForm::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  // The controls first (TWinControl), then the components the form owns that sit on no parent.
  inherited::GetChildren(AProc, ARoot);
  if (ARoot != this) return;
  for (Integer I = 0; I < GetComponentCount(); ++I) {
    TComponent* C = GetComponents(I);
    if (!C->HasParent()) AProc(C);
  }
}

// [SECTION] Frames --------------------------------------------------------------------------------

TCustomFrame::TCustomFrame(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  FControlStyle =
      TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 320;
  FHeight = 240;
}

void TCustomFrame::AfterConstruction() {
  inherited::AfterConstruction();
  // A descendant of TFrame reads its layout like a form; TFrame itself has none.
  if (ClassType() != TFrame::StaticClass() && InheritsFrom(TFrame::StaticClass()) &&
      !GetComponentState().Contains(csDesignInstance)) {
    if (!InitInheritedComponent(this, TFrame::StaticClass()))
      throw EResNotFound::CreateFmt("Resource %s not found", {ClassName()});
  }
}

void TCustomFrame::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  inherited::GetChildren(AProc, ARoot);
  if (ARoot != this) return;
  for (Integer I = 0; I < GetComponentCount(); ++I) {
    TComponent* C = GetComponents(I);
    if (!C->HasParent()) AProc(C);
  }
}
