// Cursors: the identifier table of the standard cursors and its conversions.

#include "controls/Cursors.h"

#include <iterator>

DEFINE_ORDINAL_TYPEINFO(TCursor, tkInteger, otSWord, -32768, 32767)

namespace {

// In the order of the numbers. The first entry of a value is its identifier, so crSizeAll names
// -22 and crSize (its older name) is only accepted when reading.
const TIdentMapEntry Cursors[] = {
    {crDefault, "crDefault"},     {crNone, "crNone"},           {crArrow, "crArrow"},
    {crCross, "crCross"},         {crIBeam, "crIBeam"},         {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},   {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},     {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},       {crHSplit, "crHSplit"},       {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"}, {crSQLWait, "crSQLWait"},     {crNo, "crNo"},
    {crAppStart, "crAppStart"},   {crHelp, "crHelp"},           {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

const TIdentMapEntry OlderNames[] = {{crSize, "crSize"}};

// Registered once at start-up, so that streams read and write cursor identifiers.
const bool IdentMapRegistered = (RegisterCursorIdentMap(), true);

}  // namespace

bool CursorToIdent(Integer ACursor, String& AIdent) { return IntToIdent(ACursor, AIdent, Cursors); }

bool IdentToCursor(const String& AIdent, Integer& ACursor) {
  return IdentToInt(AIdent, ACursor, Cursors) || IdentToInt(AIdent, ACursor, OlderNames);
}

String CursorToString(TCursor ACursor) {
  String Ident;
  if (CursorToIdent(ACursor, Ident)) return Ident;
  return IntToStr(ACursor);
}

TCursor StringToCursor(const String& AText) {
  Integer Value = 0;
  if (IdentToCursor(AText, Value)) return static_cast<TCursor>(Value);
  Value = StrToInt(AText);
  // A number that does not fit would silently become another cursor.
  if (Value < -32768 || Value > 32767)
    throw EConvertError::CreateFmt("'%s' is not a valid cursor value", {AText});
  return static_cast<TCursor>(Value);
}

void GetCursorValues(TGetStrProc AProc) {
  for (const TIdentMapEntry& E : Cursors) AProc(String(E.Name));
}

const TIdentMapEntry* CursorIdentTable(size_t& ACount) {
  ACount = std::size(Cursors);
  return Cursors;
}

void RegisterCursorIdentMap() {
  static bool Done = false;
  if (Done) return;
  Done = true;
  RegisterIntegerConsts(TypeInfo(TCursor), &IdentToCursor, &CursorToIdent);
}
