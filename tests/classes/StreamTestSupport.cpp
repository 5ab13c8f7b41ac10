// Classes and helpers shared by the component stream tests.

#include "StreamTestSupport.h"

#include <algorithm>

// Registers the test classes with the streaming system and implements their behaviour. The
// registration blocks map stream names to accessors, fields and handlers, which is how a writer
// and a reader reach the objects. Controls and panels point at each other, and SetParent keeps
// both sides in step, while TStThing drops its references through Notification. Loaded calls
// append to one shared log. The helpers at the end form a round trip: a component becomes bytes,
// bytes become text and back, and bytes are read into a root.
DEFINE_ENUM_TYPEINFO(TStEnum, steOne, steTwo, steThree)
DEFINE_SET_TYPEINFO(TStEnumSet, TStEnum)
DEFINE_INTEGER_TYPEINFO(TStColor)

namespace {

// Red sits in the lowest byte: 0x0000FF (255) is stRed, while 0xFF0000 is stBlue.
const TIdentMapEntry StColors[] = {
    {0x0000FF, "stRed"}, {0x00FF00, "stGreen"}, {0xFF0000, "stBlue"}};

bool StIdentToColor(const String& AIdent, Integer& AInt) {
  return IdentToInt(AIdent, AInt, StColors);
}
bool StColorToIdent(Integer AInt, String& AIdent) { return IntToIdent(AInt, AIdent, StColors); }

// The initializer runs the registration during static initialization, so no test has to call it;
// the bool only gives the lambda something to initialize.
const bool StColorsRegistered = [] {
  RegisterIntegerConsts(TypeInfo(TStColor), &StIdentToColor, &StColorToIdent);
  return true;
}();

}  // namespace

// Built on first use, so it does not depend on initialization order. Nothing here empties it:
// names pile up across loads until a caller clears the log.
std::vector<String>& StLoadedLog() {
  static std::vector<String> Log;
  return Log;
}

// [TStFont]
// ------------------------------------------------------------------------------------------

REGISTER_CLASS(TStFont, "StreamTests") {
  B.Property("Name", &TStFont::GetName, &TStFont::SetName);
  // A value equal to the default is left out of the stream, so 8 must match the initial FSize;
  // otherwise an omitted size would read back as something else.
  B.Property("Size", &TStFont::GetSize, &TStFont::SetSize).Default(8);
  // TStColor is a plain alias of Integer, so the accessors cannot reveal it. Naming the type info
  // ties the property to the registered colour names.
  B.Property("Color", TypeInfo(TStColor), &TStFont::GetColor, &TStFont::SetColor).Default(0);
}

// A null or foreign source fails the cast and goes to the inherited Assign.
void TStFont::Assign(TPersistent* ASource) {
  if (auto* F = dynamic_cast<TStFont*>(ASource)) {
    FName = F->FName;
    FSize = F->FSize;
    FColor = F->FColor;
    return;
  }
  inherited::Assign(ASource);
}

// [TStItem]
// ------------------------------------------------------------------------------------------

REGISTER_CLASS(TStItem, "StreamTests") {
  B.Property("Caption", &TStItem::GetCaption, &TStItem::SetCaption);
  B.Property("Width", &TStItem::GetWidth, &TStItem::SetWidth).Default(0);
  B.Property("Link", &TStItem::GetLink, &TStItem::SetLink);
}

REGISTER_CLASS(TStStrings, "StreamTests") {}

// [TStThing]
// -----------------------------------------------------------------------------------------

REGISTER_CLASS(TStThing, "StreamTests") {
  B.Property("Int", &TStThing::GetInt, &TStThing::SetInt).Default(0);
  B.Property("Big", &TStThing::GetBig, &TStThing::SetBig);
  B.Property("Ch", &TStThing::GetCh, &TStThing::SetCh).Default(0);
  B.Property("Flag", &TStThing::GetFlag, &TStThing::SetFlag).Default(0);
  B.Property("Kind", TypeInfo(TStEnum), &TStThing::GetKind, &TStThing::SetKind).Default(steOne);
  B.Property("Options", TypeInfo(TStEnumSet), &TStThing::GetOptions, &TStThing::SetOptions)
      .Default(0);
  B.Property("Ratio", &TStThing::GetRatio, &TStThing::SetRatio);
  B.Property("Precise", &TStThing::GetPrecise, &TStThing::SetPrecise);
  B.Property("Small", &TStThing::GetSmall, &TStThing::SetSmall);
  B.Property("Tiny", TypeInfo(Byte), &TStThing::GetTiny, &TStThing::SetTiny).Default(0);
  B.Property("Money", TypeInfo(Currency), &TStThing::GetMoney, &TStThing::SetMoney);
  B.Property("When", TypeInfo(TDateTime), &TStThing::GetWhen, &TStThing::SetWhen);
  B.Property("Text", &TStThing::GetText, &TStThing::SetText);
  B.Property("Wide", &TStThing::GetWide, &TStThing::SetWide);
  B.Property("Color", TypeInfo(TStColor), &TStThing::GetColor, &TStThing::SetColor).Default(0);
  // The setters of Font, Items and Lines copy into the object this component owns; Link and
  // Partner store the pointer itself.
  B.Property("Font", &TStThing::GetFont, &TStThing::SetFont);
  B.Property("Items", &TStThing::GetItems, &TStThing::SetItems);
  B.Property("Lines", &TStThing::GetLines, &TStThing::SetLines);
  B.Property("Link", &TStThing::GetLink, &TStThing::SetLink);
  B.Property("Partner", &TStThing::GetPartner, &TStThing::SetPartner);
  B.Property("OnChange", TypeInfo(TNotifyEvent), &TStThing::GetOnChange, &TStThing::SetOnChange);
}

// The owned objects must exist before streaming starts, because their setters call Assign on them
// without a null check.
TStThing::TStThing(TComponent* AOwner) : TComponent(AOwner) {
  FFont = TStFont::Create();
  FItems = TOwnedCollection::Create(this, TStItem::StaticClass());
  FLines = TStStrings::Create();
}

// Pointers are nulled as well as freed, so a Notification arriving during the inherited Destroy
// finds FItems null and skips the loop.
void TStThing::Destroy() {
  FreeAndNil(FLines);
  FreeAndNil(FItems);
  FreeAndNil(FFont);
  inherited::Destroy();
}

void TStThing::Notification(TComponent* AComponent, TOperation AOperation) {
  inherited::Notification(AComponent, AOperation);
  if (AOperation != opRemove) return;
  if (AComponent == FLink) FLink = nullptr;
  if (AComponent == FPartner) FPartner = nullptr;
  for (Integer I = 0; FItems && I < FItems->GetCount(); ++I) {
    auto* Item = static_cast<TStItem*>(FItems->GetItem(I));
    // Items do not ask for notifications themselves, so the owning component clears their links
    // for them.
    if (Item->FLink == AComponent) Item->FLink = nullptr;
  }
}

// A former target's notification request stays in place, but Notification compares with the
// current FLink, so its later removal changes nothing.
void TStThing::SetLink(TComponent* AValue) {
  if (AValue == FLink) return;
  FLink = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TStThing::SetPartner(TStThing* AValue) {
  if (AValue == FPartner) return;
  FPartner = AValue;
  if (AValue) AValue->FreeNotification(this);
}

void TStThing::Loaded() {
  inherited::Loaded();
  StLoadedLog().push_back(GetName());
}

void TStThing::DefineProperties(TFiler* AFiler) {
  inherited::DefineProperties(AFiler);
  // With an ancestor only the difference counts. If the ancestor holds two bytes and this FData is
  // empty, HasData is true and an empty block is written, which on reading clears the inherited
  // bytes.
  bool HasData = !FData.empty();
  if (auto* Ancestor = dynamic_cast<TStThing*>(AFiler->GetAncestor()))
    HasData = FData != Ancestor->FData;
  AFiler->DefineBinaryProperty("Data", TStreamProc::Bind<&TStThing::ReadData>(this),
                               TStreamProc::Bind<&TStThing::WriteData>(this), HasData);
  // A property that an older version published: read and dropped, never written.
  AFiler->DefineProperty("OldFlag", TReaderProc::Bind<&TStThing::ReadRetired>(this), TWriterProc(),
                         false);
}

void TStThing::ReadData(TStream* AStream) {
  // Takes the whole stream size as the data length, replacing any earlier content.
  FData.resize(static_cast<size_t>(AStream->GetSize()));
  AStream->ReadBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

void TStThing::WriteData(TStream* AStream) {
  AStream->WriteBuffer(FData.data(), static_cast<Int64>(FData.size()));
}

void TStThing::ReadRetired(TReader* AReader) {
  FSawRetired = true;
  // The value must still be consumed, or the reader would take it for the start of the next
  // property.
  AReader->SkipValue();
}

// [Controls]
// -----------------------------------------------------------------------------------------

REGISTER_CLASS(TStControl, "StreamTests") {
  B.Property("Left", &TStControl::GetLeft, &TStControl::SetLeft).Default(0);
  B.Property("Top", &TStControl::GetTop, &TStControl::SetTop).Default(0);
  B.Property("Caption", &TStControl::GetCaption, &TStControl::SetCaption);
  B.Property("OnClick", TypeInfo(TNotifyEvent), &TStControl::GetOnClick, &TStControl::SetOnClick);
}

void TStControl::Destroy() {
  // Leaves the parent's FControls first, so the panel keeps no pointer to a destroyed control.
  SetParent(nullptr);
  inherited::Destroy();
}

void TStControl::Loaded() {
  inherited::Loaded();
  StLoadedLog().push_back(GetName());
}

void TStControl::ReadState(TReader* AReader) {
  // As the framework's controls do: the reader's parent is the control's parent.
  if (auto* P = dynamic_cast<TStPanel*>(AReader->GetParent())) SetParent(P);
  // Runs after the parent is set, so the control already has its parent while its own state is
  // read.
  inherited::ReadState(AReader);
}

TComponent* TStControl::GetParentComponent() const { return FParent; }

// A value that is not a TStPanel casts to null, which detaches the control.
void TStControl::SetParentComponent(TComponent* AValue) {
  SetParent(dynamic_cast<TStPanel*>(AValue));
}

// Removes the control from the old list and appends it to the new one: moving A from [A, B] to [C]
// leaves [B] and [C, A]. Setting the same parent again returns early and so keeps the position.
void TStControl::SetParent(TStPanel* AValue) {
  if (AValue == FParent || AValue == this) return;
  if (FParent) {
    auto& List = FParent->FControls;
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
  }
  FParent = AValue;
  if (AValue) AValue->FControls.push_back(this);
}

REGISTER_CLASS(TStPanel, "StreamTests") {}

void TStPanel::Destroy() {
  // Writes FParent directly, since SetParent would erase from FControls during the loop. The
  // children are detached, not freed.
  for (TStControl* C : FControls) C->FParent = nullptr;
  FControls.clear();
  inherited::Destroy();
}

void TStPanel::GetChildren(TGetChildProc AProc, TComponent*) {
  // Iterates over a copy, so a callback may reparent or reorder controls without invalidating the
  // loop.
  std::vector<TStControl*> Controls = FControls;
  for (TStControl* C : Controls) AProc(C);
}

void TStPanel::SetChildOrder(TComponent* AChild, Integer AOrder) {
  auto It = std::find(FControls.begin(), FControls.end(), AChild);
  if (It == FControls.end()) return;
  TStControl* C = *It;
  FControls.erase(It);
  // Clamped after the removal, so the size excludes the child. For [A, B, C], moving A to 5 gives
  // [B, C], clamps to 2 and ends as [B, C, A]; a negative order puts it first.
  AOrder = std::clamp<Integer>(AOrder, 0, static_cast<Integer>(FControls.size()));
  FControls.insert(FControls.begin() + AOrder, C);
}

REGISTER_CLASS(TStForm, "StreamTests") {
  B.Field("Button1", &TStForm::Button1);
  B.Field("Thing1", &TStForm::Thing1);
  // Events are streamed by method name, so handlers need registering to be found.
  B.Method<&TStForm::ThingChange>("ThingChange");
  B.Method<&TStForm::ButtonClick>("ButtonClick");
}

void TStForm::GetChildren(TGetChildProc AProc, TComponent* ARoot) {
  if (ARoot == this)
    for (Integer I = 0; I < GetComponentCount(); ++I) {
      TComponent* C = GetComponents(I);
      // Controls report HasParent as true and come from the inherited call instead; without this
      // test they would be enumerated twice.
      if (!C->HasParent() && !C->GetComponentStyle().Contains(csSubComponent)) AProc(C);
    }
  inherited::GetChildren(AProc, ARoot);
}

// The handlers do nothing; they give event properties a method to refer to.
void TStForm::ThingChange(TObject*) {}
void TStForm::ButtonClick(TObject*) {}

REGISTER_CLASS(TStFrame, "StreamTests") {}

// [Helpers]
// ------------------------------------------------------------------------------------------

TBytes StreamBytes(TStream* AStream) {
  TBytes Result(static_cast<size_t>(AStream->GetSize()));
  // Reads from the start wherever the stream stands, then restores the caller's position.
  Int64 Pos = AStream->GetPosition();
  AStream->SetPosition(0);
  if (!Result.empty()) AStream->ReadBuffer(Result.data(), static_cast<Int64>(Result.size()));
  AStream->SetPosition(Pos);
  return Result;
}

// Copies byte for byte in both directions without converting the encoding, so embedded zeros
// survive.
TBytes ToBytes(const std::string& AText) { return TBytes(AText.begin(), AText.end()); }
std::string ToString(const TBytes& ABytes) { return std::string(ABytes.begin(), ABytes.end()); }

TBytes WriteToBytes(TComponent* ARoot, TComponent* AAncestor) {
  TBytesStream* S = TBytesStream::Create();
  TWriter* W = TWriter::Create(S, 4096);
  W->WriteDescendent(ARoot, AAncestor);
  // The writer buffers its output and flushes it when freed, so this must come before the bytes
  // are collected.
  W->Free();
  TBytes Result = StreamBytes(S);
  S->Free();
  return Result;
}

std::string BinaryToText(const TBytes& ABinary) {
  TBytesStream* In = TBytesStream::Create(ABinary);
  TStringStream* Out = TStringStream::Create();
  try {
    ObjectBinaryToText(In, Out);
  } catch (...) {
    // Streams are freed by hand, so the failure path releases both and rethrows the same exception
    // to the caller.
    In->Free();
    Out->Free();
    throw;
  }
  std::string Result = Out->DataString();
  In->Free();
  Out->Free();
  return Result;
}

TBytes TextToBinary(const std::string& AText) {
  TStringStream* In = TStringStream::Create(AText);
  TBytesStream* Out = TBytesStream::Create();
  try {
    ObjectTextToBinary(In, Out);
  } catch (...) {
    In->Free();
    Out->Free();
    throw;
  }
  TBytes Result = StreamBytes(Out);
  In->Free();
  Out->Free();
  return Result;
}

void ReadFromBytes(const TBytes& ABinary, TComponent* ARoot) {
  TBytesStream* S = TBytesStream::Create(ABinary);
  TReader* R = TReader::Create(S, 4096);
  try {
    R->ReadRootComponent(ARoot);
  } catch (...) {
    // The reader works on S, so it goes first on both paths.
    R->Free();
    S->Free();
    throw;
  }
  R->Free();
  S->Free();
}

// Lines({"a", "b"}) gives six characters, a CR LF b CR LF; an empty list gives an empty string.
std::string Lines(std::initializer_list<const char*> ALines) {
  std::string Result;
  for (const char* L : ALines) {
    Result += L;
    Result += "\r\n";
  }
  return Result;
}
