// Not part of the API: the combo box's list and items, shared by ComboBox.cpp, ComboBoxEdit.cpp
// and ComboBoxList.cpp.
#pragma once

#include "stdctrls/ComboBox.h"

// The combo box's list. As a drop-down it is a child control of the combo box whose window is a
// top-level popup tool window in front of everything, owned by the combo box's window: hidden
// (and never shown at design time), shown without activation, never activated by a click, with
// its mouse input handled by the combo box. With csSimple it is an ordinary child window below the
// field.
class TComboListBox : public TCustomListBox {
  DECLARE_CLASS(TComboListBox, TCustomListBox)
 public:
  TComboListBox(TComponent* AOwner, TCustomCombo* ACombo);

  bool GetPopup() const { return FPopup; }
  void SetPopup(bool AValue);
  // The list's own navigation (the combo box forwards keys while the list shows).
  void NavigateKey(Word AKey) { ListKeyDown(AKey, TShiftState()); }
  // Standard rows follow the font again.
  void UseFontHeight() { FItemHeightSet = false; }
  void Remeasure() {
    MeasureAll();
    ItemsChanged();
  }

 protected:
  ~TComboListBox() override = default;
  // TCustomListBox overrides
  void DrawItem(Integer AIndex, const TRect& ARect, TOwnerDrawState AState) override;
  void MeasureItem(Integer AIndex, Integer& AHeight) override;
  void SelectionChanged() override;
  void TakeFocusOnPress() override;
  // TWinControl overrides
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(TMessage& Message) override;

 private:
  TCustomCombo* FCombo;
  bool FPopup = true;
};

// The combo box's items: kept by its list, told to the combo box so that its item index and
// text follow.
class TComboBoxStrings : public TStrings {
  DECLARE_CLASS(TComboBoxStrings, TStrings)
 public:
  explicit TComboBoxStrings(TCustomCombo* ACombo) : FCombo(ACombo) {}

  String Get(Integer AIndex) const override { return List()->Get(AIndex); }
  void Put(Integer AIndex, const String& AValue) override;
  TObject* GetObject(Integer AIndex) const override { return List()->GetObject(AIndex); }
  void PutObject(Integer AIndex, TObject* AObject) override { List()->PutObject(AIndex, AObject); }
  Integer GetCount() const override { return List()->GetCount(); }
  Integer Add(const String& S) override { return AddObject(S, nullptr); }
  Integer AddObject(const String& S, TObject* AObject) override;
  void Insert(Integer AIndex, const String& S) override { InsertObject(AIndex, S, nullptr); }
  void InsertObject(Integer AIndex, const String& S, TObject* AObject) override;
  void Delete(Integer AIndex) override;
  void Clear() override;

 protected:
  ~TComboBoxStrings() override = default;
  void SetUpdateState(bool AUpdating) override;

 private:
  TStrings* List() const { return FCombo->FList->GetItems(); }
  TCustomCombo* FCombo;
};
