// Bitmap buttons (TBitBtn): push buttons with a glyph beside the caption, and standard kinds.
//
// A Kind other than bkCustom gives the button the kind's caption, ModalResult, Default or Cancel
// and glyph: bkOK (Default, mrOk), bkCancel (Cancel, mrCancel), bkHelp, bkYes (Default, mrYes),
// bkNo (Cancel, mrNo), bkClose (closes the parent form after OnClick), bkAbort, bkRetry, bkIgnore
// and bkAll. Changing Default, Cancel, ModalResult or the glyph afterwards makes the kind
// bkCustom. The kind's own values are not written to a stream: Cancel, Default, Glyph,
// ModalResult and NumGlyphs are stored only for bkCustom, Caption only when it is not the kind's.
#pragma once

#include "stdctrls/Button.h"
#include "stdctrls/ButtonGlyph.h"

enum TBitBtnKind {
  bkCustom,
  bkOK,
  bkCancel,
  bkHelp,
  bkYes,
  bkNo,
  bkClose,
  bkAbort,
  bkRetry,
  bkIgnore,
  bkAll
};
DECLARE_TYPEINFO(TBitBtnKind);

class TBitBtn : public TButton {
  DECLARE_CLASS(TBitBtn, TButton)
 public:
  explicit TBitBtn(TComponent* AOwner);
  void Destroy() override;

  // TControl overrides
  // OnClick or the action; a bkClose button then closes its parent form.
  void Click() override;

  TBitmap* GetGlyph() const { return FGlyph->GetGlyph(); }
  void SetGlyph(TBitmap* AValue);
  // bkCustom once Default, Cancel, ModalResult or the glyph differ from the kind's.
  TBitBtnKind GetKind() const;
  void SetKind(TBitBtnKind AValue);
  TButtonLayout GetLayout() const { return FGlyph->GetLayout(); }
  void SetLayout(TButtonLayout AValue);
  Integer GetMargin() const { return FGlyph->GetMargin(); }
  void SetMargin(Integer AValue);
  TNumGlyphs GetNumGlyphs() const { return FGlyph->GetNumGlyphs(); }
  void SetNumGlyphs(TNumGlyphs AValue) { FGlyph->SetNumGlyphs(AValue); }
  Integer GetSpacing() const { return FGlyph->GetSpacing(); }
  void SetSpacing(Integer AValue);
  TButtonStyle GetStyle() const { return FStyle; }
  void SetStyle(TButtonStyle AValue) { FStyle = AValue; }

  // [Stored tests]
  bool IsCustom() const { return GetKind() == bkCustom; }
  bool IsCustomCaption() const;

  // The caption, modal result and glyph of a kind (the glyph: two images, up and disabled).
  static String KindCaption(TBitBtnKind AKind);
  static TModalResult KindModalResult(TBitBtnKind AKind);
  static void KindGlyph(TBitBtnKind AKind, TBitmap* ABitmap);

 protected:
  ~TBitBtn() override = default;
  void Paint() override;

 private:
  void GlyphChanged(TObject* Sender);

  TButtonGlyph* FGlyph = nullptr;
  TButtonStyle FStyle = bsAutoDetect;
  mutable TBitBtnKind FKind = bkCustom;
  // The glyph was set by the program, not by the kind.
  bool FModifiedGlyph = false;
  bool FSettingKind = false;
};
