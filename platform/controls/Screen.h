// TScreen: what the program knows of the desktop (size, resolution, fonts, cursors) and of its
// forms (every form, the active form and control); and the global Screen, made on first use.
#pragma once

#include "controls/Controls.h"

class TCustomForm;
class TForm;

class TScreen : public TComponent {
  DECLARE_CLASS(TScreen, TComponent)
 public:
  explicit TScreen(TComponent* AOwner);
  void Destroy() override;

  // [The desktop]
  Integer GetWidth() const;
  Integer GetHeight() const;
  Integer GetDesktopWidth() const { return GetWidth(); }
  Integer GetDesktopHeight() const { return GetHeight(); }
  TRect GetWorkAreaRect() const;
  Integer GetPixelsPerInch() const { return 96; }
  // The font families a program can name, sorted: the installed ones and the names the window
  // system maps onto them.
  TStrings* GetFonts();
  // Input methods; none are known.
  TStrings* GetImes();
  const String& GetDefaultIme() const { return FDefaultIme; }
  TFont* GetHintFont() const { return FHintFont; }
  void SetHintFont(TFont* AValue) { FHintFont->Assign(AValue); }
  TFont* GetMenuFont() const { return FMenuFont; }
  void SetMenuFont(TFont* AValue) { FMenuFont->Assign(AValue); }
  TFont* GetIconFont() const { return FIconFont; }
  void SetIconFont(TFont* AValue) { FIconFont->Assign(AValue); }

  // [Cursors]
  // A cursor other than crDefault overrides every control's cursor (and is set at once).
  TCursor GetCursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  // The cursor handle of a cursor number: the window system's standard cursor for the cr...
  // numbers, the one the program set for its own numbers, the arrow for unknown ones.
  HCURSOR GetCursors(Integer AIndex) const;
  // Sets (or, with nil, removes) the program's cursor for a number; the screen destroys cursors
  // it replaces. Standard numbers may be replaced too.
  void SetCursors(Integer AIndex, HCURSOR AHandle);

  // [Forms]
  Integer GetFormCount() const { return static_cast<Integer>(FForms.size()); }
  TForm* GetForms(Integer AIndex) const;
  Integer GetCustomFormCount() const { return static_cast<Integer>(FCustomForms.size()); }
  TCustomForm* GetCustomForms(Integer AIndex) const;
  // The form with the focus (a TForm for ActiveForm), and its active control.
  TForm* GetActiveForm() const;
  TCustomForm* GetActiveCustomForm() const { return FActiveCustomForm; }
  TWinControl* GetActiveControl() const { return FActiveControl; }
  // The form whose window holds the focus.
  TCustomForm* GetFocusedForm() const { return FFocusedForm; }

  TNotifyEvent GetOnActiveControlChange() const { return FOnActiveControlChange; }
  void SetOnActiveControlChange(TNotifyEvent AValue) { FOnActiveControlChange = AValue; }
  TNotifyEvent GetOnActiveFormChange() const { return FOnActiveFormChange; }
  void SetOnActiveFormChange(TNotifyEvent AValue) { FOnActiveFormChange = AValue; }

  // Forgets handlers and the cursor override: for test programs that share one screen.
  void ResetState();

 private:
  friend class TCustomForm;
  void AddForm(TCustomForm* AForm);
  void RemoveForm(TCustomForm* AForm);
  // The focus moved: the form (nil: none of ours) and its control.
  void SetFocused(TCustomForm* AForm, TWinControl* AControl);
  // A control leaves its form: the screen forgets it when it held (or was) the active control.
  void ControlRemoved(TWinControl* AControl);

  std::vector<TCustomForm*> FCustomForms;
  std::vector<TForm*> FForms;
  TCustomForm* FActiveCustomForm = nullptr;
  TCustomForm* FFocusedForm = nullptr;
  TWinControl* FActiveControl = nullptr;
  TStringList* FFonts = nullptr;
  TStringList* FImes = nullptr;
  String FDefaultIme;
  TFont* FHintFont = nullptr;
  TFont* FMenuFont = nullptr;
  TFont* FIconFont = nullptr;
  std::vector<std::pair<Integer, HCURSOR>> FCursors;
  TCursor FCursor = crDefault;
  TNotifyEvent FOnActiveControlChange;
  TNotifyEvent FOnActiveFormChange;
};

// `Screen` reads as the framework's global: `Screen->GetWidth()` makes the screen object on first
// use, never during static initialisation. `if (Screen)` tests whether it exists.
class TScreenRef {
 public:
  constexpr TScreenRef() = default;
  TScreen* Get() const;
  TScreen* operator->() const { return Get(); }
  explicit operator bool() const;
};
extern const TScreenRef Screen;
