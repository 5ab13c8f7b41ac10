// Status bars: TStatusPanel and TStatusPanels (the panels collection a status bar owns),
// TCustomStatusBar and TStatusBar: a bar along the bottom of a form with text panels or one
// simple text, owner-drawn panels, a size grip and the application's hints.
#pragma once

#include "controls/Controls.h"
#include "controls/Forms.h"
#include "stdctrls/EditTypes.h"

class TCustomStatusBar;

enum TStatusPanelStyle { psText, psOwnerDraw };
DECLARE_TYPEINFO(TStatusPanelStyle);
enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };
DECLARE_TYPEINFO(TStatusPanelBevel);

// [SECTION] TStatusPanel and TStatusPanels ------------------------------------------------------

// One panel: its text and how it shows, and its width (the last panel takes what is left of the
// bar). Every change repaints the bar.
class TStatusPanel : public TCollectionItem {
  DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  explicit TStatusPanel(TCollection* ACollection);

  // TPersistent overrides
  void Assign(TPersistent* ASource) override;
  // TCollectionItem overrides
  // The text, when there is one.
  String GetDisplayName() const override;

  TAlignment GetAlignment() const { return FAlignment; }
  void SetAlignment(TAlignment AValue);
  TStatusPanelBevel GetBevel() const { return FBevel; }
  void SetBevel(TStatusPanelBevel AValue);
  TBiDiMode GetBiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);
  bool GetParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool AValue);
  bool IsBiDiModeStored() const { return !FParentBiDiMode; }
  TStatusPanelStyle GetStyle() const { return FStyle; }
  void SetStyle(TStatusPanelStyle AValue);
  const String& GetText() const { return FText; }
  void SetText(const String& AValue);
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer AValue);
  // The bar the panel belongs to (nil for a panel outside any bar's collection).
  TCustomStatusBar* GetStatusBar() const;
  // The bar's BiDiMode changed: a panel that follows it takes the new one.
  void ParentBiDiModeChanged();

 private:
  String FText;
  Integer FWidth = 50;
  TAlignment FAlignment = taLeftJustify;
  TStatusPanelBevel FBevel = pbLowered;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TStatusPanelStyle FStyle = psText;
  bool FParentBiDiMode = true;
};

// The panels of a status bar. The bar is the collection's owner, so the panels' name paths read
// "StatusBar1.Panels[0]".
class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TCustomStatusBar* AStatusBar);

  // TPersistent overrides
  TPersistent* GetOwner() const override;

  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* AddItem(TStatusPanel* AItem, Integer AIndex);
  TStatusPanel* Insert(Integer AIndex) {
    return static_cast<TStatusPanel*>(TCollection::Insert(AIndex));
  }
  TStatusPanel* GetItem(Integer AIndex) const {
    return static_cast<TStatusPanel*>(TCollection::GetItem(AIndex));
  }
  TCustomStatusBar* GetStatusBar() const { return FStatusBar; }

 protected:
  // TCollection overrides
  void Update(TCollectionItem* AItem) override;

 private:
  TCustomStatusBar* FStatusBar;
};

// [SECTION] TCustomStatusBar --------------------------------------------------------------------

using TDrawPanelEvent =
    TEvent<void(TCustomStatusBar* StatusBar, TStatusPanel* Panel, const TRect& Rect)>;
DECLARE_TYPEINFO(TDrawPanelEvent);

// The bar paints its panels left to right, each Width pixels wide and the last one to the right
// end, separated by thin lines (pbLowered: the shadow; pbRaised: a ridge; pbNone: no line); with
// SimplePanel it shows SimpleText alone. Owner-drawn panels (psOwnerDraw) are painted by
// OnDrawPanel on Canvas, which has the bar's font and colour. When its parent is a sizeable form
// and it sits in the form's bottom right corner, the bar shows a size grip there that sizes the
// form. With AutoHint the bar shows the application's hints (see SetAutoHint).
class TCustomStatusBar : public TCustomControl {
  DECLARE_CLASS(TCustomStatusBar, TCustomControl)
 public:
  explicit TCustomStatusBar(TComponent* AOwner);
  void Destroy() override;

  // TComponent overrides
  void Loaded() override;
  // TControl overrides
  void Dispatch(TMessage& Message) override;

  TStatusPanels* GetPanels() const { return FPanels; }
  void SetPanels(TStatusPanels* AValue) { FPanels->Assign(AValue); }
  bool GetSimplePanel() const { return FSimplePanel; }
  void SetSimplePanel(bool AValue);
  const String& GetSimpleText() const { return FSimpleText; }
  void SetSimpleText(const String& AValue);
  bool GetSizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool AValue);
  // With AutoHint (outside design state) the bar shows Application->Hint: in SimpleText when
  // SimplePanel is set or there are no panels, else in the first panel, unless OnHint is
  // assigned, which then decides. It listens to the application's hints (AddHintListener), which
  // reach it while the application has no OnHint of its own; of several such bars, the one on the
  // active form answers, else the one on the main form.
  bool GetAutoHint() const { return FAutoHint; }
  void SetAutoHint(bool AValue);
  // The font of the system's status bars; any other font set turns it off.
  bool GetUseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool AValue);
  bool IsFontStored() const { return !FUseSystemFont && !GetParentFont(); }

  // The rectangle of a panel in client coordinates; with SimplePanel or without panels, the bar's
  // whole width less the size grip, whatever the index.
  TRect PanelRect(Integer AIndex) const;
  // The size grip shows: SizeGrip, the parent a sizeable form that is not maximised, and the bar
  // in the form's bottom right corner.
  bool HasSizeGrip() const;
  // Where the size grip is (empty without one).
  TRect SizeGripRect() const;
  // Shows a hint as AutoHint does; true when OnHint took it.
  virtual bool DoHint();

  TDrawPanelEvent GetOnDrawPanel() const { return FOnDrawPanel; }
  void SetOnDrawPanel(TDrawPanelEvent AValue) { FOnDrawPanel = AValue; }
  TNotifyEvent GetOnHint() const { return FOnHint; }
  void SetOnHint(TNotifyEvent AValue) { FOnHint = AValue; }

 protected:
  ~TCustomStatusBar() override = default;
  // TControl overrides
  void FontChanged(TObject* Sender) override;
  // TCustomControl overrides
  void Paint() override;
  // Paints one owner-drawn panel: OnDrawPanel.
  virtual void DrawPanel(TStatusPanel* APanel, const TRect& ARect);

 private:
  friend class TStatusPanels;
  void PaintPanelText(const String& AText, TAlignment AAlignment, TRect ARect);
  void ApplySystemFont();
  void UpdateHintListening();

  TStatusPanels* FPanels = nullptr;
  String FSimpleText;
  bool FSimplePanel : 1 = false;
  bool FSizeGrip : 1 = true;
  bool FAutoHint : 1 = false;
  bool FUseSystemFont : 1 = true;
  bool FSettingFont : 1 = false;
  TDrawPanelEvent FOnDrawPanel;
  TNotifyEvent FOnHint;
};

// [SECTION] TStatusBar --------------------------------------------------------------------------

class TStatusBar : public TCustomStatusBar {
  DECLARE_CLASS(TStatusBar, TCustomStatusBar)
 public:
  explicit TStatusBar(TComponent* AOwner) : TCustomStatusBar(AOwner) {}

 protected:
  ~TStatusBar() override = default;
};
