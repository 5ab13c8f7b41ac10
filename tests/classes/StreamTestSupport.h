// Classes and helpers shared by the component stream tests: a component with a property of every
// kind the stream knows, a small control tree with parents (panels, a form, a frame) that
// enumerates its children the way forms do, and byte and text helpers.
#pragma once

#include "classes/Classes.h"
#include "classes/Reader.h"
#include "classes/StreamFormat.h"
#include "classes/Strings.h"
#include "classes/Writer.h"
#include "rtl/DateUtils.h"
#include "rtl/Streams.h"

#include <string>
#include <vector>

enum TStEnum { steOne, steTwo, steThree };
DECLARE_TYPEINFO(TStEnum);
using TStEnumSet = TSet<TStEnum>;
DECLARE_TYPEINFO(TStEnumSet);
// An integer type with named values (as colours have): stRed, stGreen, stBlue.
using TStColor = Integer;
DECLARE_TYPEINFO(TStColor);

// Every Loaded call of the classes below appends the component's name here.
std::vector<String>& StLoadedLog();

class TStFont : public TPersistent {
  DECLARE_CLASS(TStFont, TPersistent)
 public:
  TStFont() = default;
  void Assign(TPersistent* ASource) override;
  String GetName() const { return FName; }
  void SetName(const String& AValue) { FName = AValue; }
  Integer GetSize() const { return FSize; }
  void SetSize(Integer AValue) { FSize = AValue; }
  TStColor GetColor() const { return FColor; }
  void SetColor(TStColor AValue) { FColor = AValue; }
  String FName;
  Integer FSize = 8;
  TStColor FColor = 0;
};

class TStItem : public TCollectionItem {
  DECLARE_CLASS(TStItem, TCollectionItem)
 public:
  using TCollectionItem::TCollectionItem;
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer AValue) { FWidth = AValue; }
  TComponent* GetLink() const { return FLink; }
  void SetLink(TComponent* AValue) { FLink = AValue; }
  String FCaption;
  Integer FWidth = 0;
  TComponent* FLink = nullptr;
};

// A string list of the tests' own class; it streams its lines as every string list does, as the
// "Strings" defined property.
class TStStrings : public TStringList {
  DECLARE_CLASS(TStStrings, TStringList)
 public:
  TStStrings() = default;
};

// A non-visual component with a property of every kind.
class TStThing : public TComponent {
  DECLARE_CLASS(TStThing, TComponent)
 public:
  explicit TStThing(TComponent* AOwner);
  void Destroy() override;
  void Notification(TComponent* AComponent, TOperation AOperation) override;
  void Loaded() override;
  void DefineProperties(TFiler* AFiler) override;

  Integer GetInt() const { return FInt; }
  void SetInt(Integer AValue) { FInt = AValue; }
  Int64 GetBig() const { return FBig; }
  void SetBig(Int64 AValue) { FBig = AValue; }
  Char GetCh() const { return FCh; }
  void SetCh(Char AValue) { FCh = AValue; }
  bool GetFlag() const { return FFlag; }
  void SetFlag(bool AValue) { FFlag = AValue; }
  TStEnum GetKind() const { return FKind; }
  void SetKind(TStEnum AValue) { FKind = AValue; }
  TStEnumSet GetOptions() const { return FOptions; }
  void SetOptions(TStEnumSet AValue) { FOptions = AValue; }
  Double GetRatio() const { return FRatio; }
  void SetRatio(Double AValue) { FRatio = AValue; }
  Extended GetPrecise() const { return FPrecise; }
  void SetPrecise(Extended AValue) { FPrecise = AValue; }
  Single GetSmall() const { return FSmall; }
  void SetSmall(Single AValue) { FSmall = AValue; }
  Byte GetTiny() const { return FTiny; }
  void SetTiny(Byte AValue) { FTiny = AValue; }
  Currency GetMoney() const { return FMoney; }
  void SetMoney(Currency AValue) { FMoney = AValue; }
  TDateTime GetWhen() const { return FWhen; }
  void SetWhen(TDateTime AValue) { FWhen = AValue; }
  String GetText() const { return FText; }
  void SetText(const String& AValue) { FText = AValue; }
  WideString GetWide() const { return FWide; }
  void SetWide(const WideString& AValue) { FWide = AValue; }
  TStColor GetColor() const { return FColor; }
  void SetColor(TStColor AValue) { FColor = AValue; }
  TStFont* GetFont() const { return FFont; }
  void SetFont(TStFont* AValue) { FFont->Assign(AValue); }
  TOwnedCollection* GetItems() const { return FItems; }
  void SetItems(TOwnedCollection* AValue) { FItems->Assign(AValue); }
  TStStrings* GetLines() const { return FLines; }
  void SetLines(TStStrings* AValue) { FLines->Assign(AValue); }
  TComponent* GetLink() const { return FLink; }
  void SetLink(TComponent* AValue);
  TStThing* GetPartner() const { return FPartner; }
  void SetPartner(TStThing* AValue);
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  // Written as the binary defined property "Data" when not empty.
  TBytes FData;
  // Set when a stream still holds the retired property "OldFlag" (its value is skipped).
  bool FSawRetired = false;

  Integer FInt = 0;
  Int64 FBig = 0;
  Char FCh = 0;
  bool FFlag = false;
  TStEnum FKind = steOne;
  TStEnumSet FOptions;
  Double FRatio = 0;
  Extended FPrecise = 0;
  Single FSmall = 0;
  Byte FTiny = 0;
  Currency FMoney;
  TDateTime FWhen = 0;
  String FText;
  WideString FWide;
  TStColor FColor = 0;
  TStFont* FFont = nullptr;
  TOwnedCollection* FItems = nullptr;
  TStStrings* FLines = nullptr;
  TComponent* FLink = nullptr;
  TStThing* FPartner = nullptr;
  TNotifyEvent FOnChange;

 private:
  void ReadData(TStream* AStream);
  void WriteData(TStream* AStream);
  void ReadRetired(TReader* AReader);
};

// A control: it has a parent (a TStPanel) and a published position.
class TStPanel;
class TStControl : public TComponent {
  DECLARE_CLASS(TStControl, TComponent)
 public:
  explicit TStControl(TComponent* AOwner) : TComponent(AOwner) {}
  void Destroy() override;
  void Loaded() override;
  void ReadState(TReader* AReader) override;
  TComponent* GetParentComponent() const override;
  bool HasParent() const override { return true; }
  void SetParentComponent(TComponent* AValue) override;

  TStPanel* GetParent() const { return FParent; }
  void SetParent(TStPanel* AValue);
  Integer GetLeft() const { return FLeft; }
  void SetLeft(Integer AValue) { FLeft = AValue; }
  Integer GetTop() const { return FTop; }
  void SetTop(Integer AValue) { FTop = AValue; }
  String GetCaption() const { return FCaption; }
  void SetCaption(const String& AValue) { FCaption = AValue; }
  TNotifyEvent GetOnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent AValue) { FOnClick = AValue; }

  TStPanel* FParent = nullptr;
  Integer FLeft = 0;
  Integer FTop = 0;
  String FCaption;
  TNotifyEvent FOnClick;
};

// A control that holds controls, in z-order.
class TStPanel : public TStControl {
  DECLARE_CLASS(TStPanel, TStControl)
 public:
  explicit TStPanel(TComponent* AOwner) : TStControl(AOwner) {}
  void Destroy() override;
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void SetChildOrder(TComponent* AChild, Integer AOrder) override;
  std::vector<TStControl*> FControls;
};

// A root: its children are the owned components without a parent, then its controls.
class TStForm : public TStPanel {
  DECLARE_CLASS(TStForm, TStPanel)
 public:
  explicit TStForm(TComponent* AOwner) : TStPanel(AOwner) {}
  void GetChildren(TGetChildProc AProc, TComponent* ARoot) override;
  void ThingChange(TObject* Sender);
  void ButtonClick(TObject* Sender);
  // Published fields that the reader fills.
  TStControl* Button1 = nullptr;
  TStThing* Thing1 = nullptr;
};

// A frame: it owns what it holds.
class TStFrame : public TStForm {
  DECLARE_CLASS(TStFrame, TStForm)
 public:
  explicit TStFrame(TComponent* AOwner) : TStForm(AOwner) {}
  TComponent* GetChildOwner() override { return this; }
};

// [Helpers]

TBytes StreamBytes(TStream* AStream);
TBytes ToBytes(const std::string& AText);
std::string ToString(const TBytes& ABytes);
// Writes ARoot (WriteDescendent against AAncestor) and returns the bytes.
TBytes WriteToBytes(TComponent* ARoot, TComponent* AAncestor = nullptr);
// The text form of a binary stream, and the binary of a text.
std::string BinaryToText(const TBytes& ABinary);
TBytes TextToBinary(const std::string& AText);
// Reads ABinary into ARoot (ReadRootComponent).
void ReadFromBytes(const TBytes& ABinary, TComponent* ARoot);
// Text lines joined with CR LF, each ending with CR LF.
std::string Lines(std::initializer_list<const char*> ALines);
