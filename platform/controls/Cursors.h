// Cursors: TCursor with the framework's standard cursor numbers, and the identifier table behind
// CursorToString, IdentToCursor and GetCursorValues that the stream layer uses for TCursor
// properties.
//
// [SECTION] TCursor and its constants
// [SECTION] Conversions and identifier tables
#pragma once

#include "classes/Classes.h"
#include "graphics/Colors.h"

// [SECTION] TCursor and its constants -------------------------------------------------------------

// A cursor number, -32768..32767: the standard cursors are the negative numbers below, crDefault
// (0) means "the control's default", positive numbers are the application's own cursors
// (Screen->Cursors). A type of its own so that a Cursor property reports TCursor.
using TCursor = SmallInt;
DECLARE_TYPEINFO(TCursor);

constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
// -5 is unused: it was crSize's number before crSize became another name of crSizeAll.
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = crSizeAll;

// [SECTION] Conversions and identifier tables -----------------------------------------------------

// The identifier of a cursor ("crHandPoint"; crSizeAll rather than its older name crSize), or the
// number in decimal ("5") when it has none.
String CursorToString(TCursor ACursor);
// An identifier (ignoring case; "crSize" included) or a decimal or "$" hex number in the range of
// TCursor; raises EConvertError otherwise.
TCursor StringToCursor(const String& AText);
// Integer (the framework's Longint) so that both fit the stream layer's identifier-map hooks.
bool CursorToIdent(Integer ACursor, String& AIdent);
bool IdentToCursor(const String& AIdent, Integer& ACursor);
// Calls AProc with every cursor identifier in the order of their numbers: crDefault, crNone,
// crArrow, ... crSizeAll (crSize, the second name of crSizeAll, is not listed).
void GetCursorValues(TGetStrProc AProc);
// The same table as data (value and identifier), for code that lists cursors itself.
const TIdentMapEntry* CursorIdentTable(size_t& ACount);

// Makes the stream reader and writer use the cursor identifiers (the controls unit does it at
// start-up; calling it again does nothing).
void RegisterCursorIdentMap();
