// String lists: TStrings and TStringList.
//
// [SECTION] Helpers
// [SECTION] TStrings: items, names and values
// [SECTION] TStrings: text, delimited text and streams
// [SECTION] TStringList

#include "classes/Strings.h"

#include "classes/Filer.h"

#include "rtl/Streams.h"

#include <algorithm>
#include <exception>

// These modes take effect only while a list is sorted. An unsorted TStringList inserts equal
// strings without looking at them.
DEFINE_ENUM_TYPEINFO(TDuplicates, dupIgnore, dupAccept, dupError)

REGISTER_CLASS(TStrings, "Classes") {}
REGISTER_CLASS(TStringList, "Classes") {}

// [SECTION] Helpers ------------------------------------------------------------------------------

namespace {

// The %d is filled from the AData argument of Error. The two messages below have no placeholder,
// so their callers pass 0.
const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SSortedListError = "Operation not allowed on sorted list";
const char* const SDuplicateString = "String list does not allow duplicates";

// The separators and quotes are UTF-16 units; the items they stand between are UTF-8.
String CharText(Char AChar) { return WideToUTF8(WideString(1, AChar)); }

// Blanks and control characters end an unquoted item unless the delimiter is strict. Bytes of
// multi-byte UTF-8 characters are never blanks.
bool IsBlank(char AChar) { return static_cast<unsigned char>(AChar) <= ' '; }

// An empty token matches nowhere, so the loops that step forward by the token's size cannot stall
// on one. APos may equal the text's size, which gives false, but must not exceed it because
// compare would throw.
bool At(const String& AText, size_t APos, const String& AToken) {
  return !AToken.empty() && AText.compare(APos, AToken.size(), AToken) == 0;
}

// An update bracket that closes however the scope is left. An OnChange that raises while the
// scope unwinds from another exception is dropped, so that the first failure is the one seen.
class TUpdateGuard {
 public:
  // The number of exceptions in flight is recorded here so that the destructor can tell whether a
  // new one is ending this scope. A guard created during an earlier unwinding starts at 1, still
  // sees 1 on a normal exit, and so lets an error from EndUpdate through. If BeginUpdate raises,
  // the destructor does not run and no bracket is left open.
  explicit TUpdateGuard(TStrings* AStrings)
      : FStrings(AStrings), FExceptions(std::uncaught_exceptions()) {
    FStrings->BeginUpdate();
  }
  // A copy would call EndUpdate a second time for a single BeginUpdate.
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;
  // Destructors are noexcept by default, so without noexcept(false) an OnChange that raises on a
  // normal exit would terminate the program.
  ~TUpdateGuard() noexcept(false) {
    if (std::uncaught_exceptions() > FExceptions) {
      try {
        FStrings->EndUpdate();
      } catch (...) {
      }
    } else {
      FStrings->EndUpdate();
    }
  }

 private:
  TStrings* FStrings;
  int FExceptions;
};

// A stable merge sort of AOrder. It only ever reads inside the array, whatever ALess answers, so
// a comparison that is not a strict weak order gives some order instead of undefined behaviour.
template <class L>
void MergeSort(std::vector<Integer>& AOrder, L ALess) {
  const size_t N = AOrder.size();
  std::vector<Integer> Buffer(N);
  for (size_t Width = 1; Width < N; Width *= 2) {
    for (size_t Lo = 0; Lo < N; Lo += 2 * Width) {
      // Both bounds are clamped to N. A run without a partner gets Mid equal to Hi and is simply
      // copied, which it must be because the swap below makes Buffer the whole array.
      const size_t Mid = std::min(Lo + Width, N);
      const size_t Hi = std::min(Lo + 2 * Width, N);
      size_t I = Lo, J = Mid, K = Lo;
      // Taking from the right half only when it is strictly less keeps equal items in order.
      while (I < Mid && J < Hi)
        Buffer[K++] = ALess(AOrder[J], AOrder[I]) ? AOrder[J++] : AOrder[I++];
      while (I < Mid) Buffer[K++] = AOrder[I++];
      while (J < Hi) Buffer[K++] = AOrder[J++];
    }
    AOrder.swap(Buffer);
  }
}

}  // namespace

// [SECTION] TStrings: items, names and values ----------------------------------------------------

void TStrings::Error(const String& AMessage, Integer AData) {
  // Always throws, so callers rely on nothing after an Error or IndexError call being executed.
  throw EStringListError::CreateFmt(AMessage, {AData});
}

void TStrings::IndexError(Integer AIndex) { Error(SListIndexError, AIndex); }

void TStrings::DefineProperties(TFiler* AFiler) { DefineStringsProperty(this, AFiler); }

void TStrings::Assign(TPersistent* ASource) {
  auto* Source = dynamic_cast<TStrings*>(ASource);
  if (!Source) {
    inherited::Assign(ASource);
    return;
  }
  if (Source == this) return;
  // Asked before Clear, so a list that refuses the new items raises while its old contents are
  // still in place.
  CheckBulkAdd(Source->ToStringArray(), true);
  TUpdateGuard Guard(this);
  Clear();
  FNameValueSeparator = Source->FNameValueSeparator;
  FQuoteChar = Source->FQuoteChar;
  FDelimiter = Source->FDelimiter;
  FLineBreak = Source->FLineBreak;
  FStrictDelimiter = Source->FStrictDelimiter;
  AddStrings(Source);
}

// Replaces an item by deleting and reinserting it, for descendants without an in-place way. The
// object is fetched first because Delete removes the item it belongs to, and the bracket turns the
// two steps into one notification.
void TStrings::Put(Integer AIndex, const String& AValue) {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  TObject* Object = GetObject(AIndex);
  TUpdateGuard Guard(this);
  Delete(AIndex);
  InsertObject(AIndex, AValue, Object);
}

// The base class stores no objects: a valid index gives null, and PutObject below drops what it is
// given. Both still check the index, so a bad one raises just as it does in a list that keeps
// objects.
TObject* TStrings::GetObject(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  return nullptr;
}

void TStrings::PutObject(Integer AIndex, TObject*) {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
}

// Appends through Insert at the current count. TStringList overrides this because a sorted list
// chooses the position itself.
Integer TStrings::Add(const String& S) {
  Integer Result = GetCount();
  Insert(Result, S);
  return Result;
}

Integer TStrings::AddObject(const String& S, TObject* AObject) {
  Integer Result = Add(S);
  PutObject(Result, AObject);
  return Result;
}

Integer TStrings::AddPair(const String& AName, const String& AValue) {
  return Add(AName + CharText(FNameValueSeparator) + AValue);
}

// Copies strings and objects into a temporary list and then adds them one by one through
// AddObject, so sorting and duplicate rules apply to each. A null source adds nothing.
void TStrings::AddStrings(TStrings* AStrings) {
  if (!AStrings) return;
  // Taken first: the source may be this list, which grows (or, sorted, reorders) as it is added to.
  const Integer Count = AStrings->GetCount();
  std::vector<std::pair<String, TObject*>> Items;
  Items.reserve(static_cast<size_t>(Count));
  for (Integer I = 0; I < Count; ++I) Items.emplace_back(AStrings->Get(I), AStrings->GetObject(I));
  TUpdateGuard Guard(this);
  for (auto& [S, Object] : Items) AddObject(S, Object);
}

void TStrings::InsertObject(Integer AIndex, const String& S, TObject* AObject) {
  Insert(AIndex, S);
  PutObject(AIndex, AObject);
}

// ANewIndex is the item's position after the move, not before it. Moving 0 to 2 in A, B, C, D
// deletes A, leaving B, C, D, and inserts it at 2, giving B, C, A, D.
void TStrings::Move(Integer ACurIndex, Integer ANewIndex) {
  const Integer Count = GetCount();
  if (ACurIndex < 0 || ACurIndex >= Count) IndexError(ACurIndex);
  if (ANewIndex < 0 || ANewIndex >= Count) IndexError(ANewIndex);
  if (ACurIndex == ANewIndex) return;
  TUpdateGuard Guard(this);
  String S = Get(ACurIndex);
  TObject* Object = GetObject(ACurIndex);
  Delete(ACurIndex);
  InsertObject(ANewIndex, S, Object);
}

void TStrings::Exchange(Integer AIndex1, Integer AIndex2) {
  const Integer Count = GetCount();
  if (AIndex1 < 0 || AIndex1 >= Count) IndexError(AIndex1);
  if (AIndex2 < 0 || AIndex2 >= Count) IndexError(AIndex2);
  if (AIndex1 == AIndex2) return;
  TUpdateGuard Guard(this);
  // The first string and object are saved before Put overwrites that position. The second pair can
  // be read directly because it is overwritten last.
  String S1 = Get(AIndex1);
  TObject* Object1 = GetObject(AIndex1);
  Put(AIndex1, Get(AIndex2));
  PutObject(AIndex1, GetObject(AIndex2));
  Put(AIndex2, S1);
  PutObject(AIndex2, Object1);
}

// Linear search for the first match. Equality comes from the virtual CompareStrings, so the case
// rule of a descendant applies here too.
Integer TStrings::IndexOf(const String& S) const {
  const Integer Count = GetCount();
  for (Integer I = 0; I < Count; ++I)
    if (CompareStrings(Get(I), S) == 0) return I;
  return -1;
}

// The name is the text before the first separator. Items without a separator have no name and are
// passed over, even when their whole text equals AName.
Integer TStrings::IndexOfName(const String& AName) const {
  const String Separator = CharText(FNameValueSeparator);
  const Integer Count = GetCount();
  for (Integer I = 0; I < Count; ++I) {
    String S = Get(I);
    size_t P = S.find(Separator);
    if (P != String::npos && CompareStrings(S.substr(0, P), AName) == 0) return I;
  }
  return -1;
}

Integer TStrings::IndexOfObject(TObject* AObject) const {
  const Integer Count = GetCount();
  for (Integer I = 0; I < Count; ++I)
    if (GetObject(I) == AObject) return I;
  return -1;
}

// Compares the strings exactly, in order, without CompareStrings, so a difference in case makes
// two lists unequal. Objects and settings such as the delimiter do not count.
bool TStrings::Equals(TStrings* AStrings) const {
  if (!AStrings) return false;
  const Integer Count = GetCount();
  if (Count != AStrings->GetCount()) return false;
  for (Integer I = 0; I < Count; ++I)
    if (Get(I) != AStrings->Get(I)) return false;
  return true;
}

String TStrings::GetNames(Integer AIndex) const {
  String S = Get(AIndex);
  size_t P = S.find(CharText(FNameValueSeparator));
  return P == String::npos ? String() : S.substr(0, P);
}

// Everything after the first separator belongs to the value: with '=' as the separator, "a=b=c"
// has the value "b=c". The separator's full size is skipped because it can take several bytes in
// UTF-8.
String TStrings::GetValueFromIndex(Integer AIndex) const {
  String S = Get(AIndex);
  const String Separator = CharText(FNameValueSeparator);
  size_t P = S.find(Separator);
  return P == String::npos ? String() : S.substr(P + Separator.size());
}

String TStrings::GetValues(const String& AName) const {
  Integer I = IndexOfName(AName);
  return I < 0 ? String() : GetValueFromIndex(I);
}

// An empty value removes the first item with that name, or does nothing when there is none.
// Otherwise that item is rewritten, or a new one is added if the name was not found.
void TStrings::SetValues(const String& AName, const String& AValue) {
  Integer I = IndexOfName(AName);
  if (AValue.empty()) {
    if (I >= 0) Delete(I);
    return;
  }
  String Item = AName + CharText(FNameValueSeparator) + AValue;
  if (I < 0)
    Add(Item);
  else
    Put(I, Item);
}

void TStrings::SetValueFromIndex(Integer AIndex, const String& AValue) {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  if (AValue.empty())
    Delete(AIndex);
  else
    Put(AIndex, GetNames(AIndex) + CharText(FNameValueSeparator) + AValue);
}

std::vector<String> TStrings::ToStringArray() const {
  const Integer Count = GetCount();
  std::vector<String> Result;
  Result.reserve(static_cast<size_t>(Count));
  for (Integer I = 0; I < Count; ++I) Result.push_back(Get(I));
  return Result;
}

// The state change is announced before the count rises, because TStringList::Changing fires only
// while the count is 0. If a handler raises there, the count stays as it was. Nested calls only
// count.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

// The count drops before the announcement, so that TStringList::Changed sees 0 and fires. It also
// means the bracket is already closed if the handler raises. A call without a matching BeginUpdate
// is ignored.
void TStrings::EndUpdate() {
  if (FUpdateCount == 0) return;
  --FUpdateCount;
  if (FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

Integer TStrings::CompareStrings(const String& S1, const String& S2) const {
  return AnsiCompareText(S1, S2);
}

// Hook called with a whole batch before the list is touched; an override raises to refuse it.
// AReplacing tells whether the batch takes the place of the current items or joins them. The base
// class accepts everything.
void TStrings::CheckBulkAdd(const std::vector<String>&, bool) const {}

void TStrings::ReplaceAll(const std::vector<String>& AItems) {
  CheckBulkAdd(AItems, true);
  TUpdateGuard Guard(this);
  Clear();
  for (const String& S : AItems) Add(S);
}

// [SECTION] TStrings: text, delimited text and streams -------------------------------------------

String TStrings::GetText() const {
  std::vector<String> Items = ToStringArray();
  size_t Size = 0;
  for (const String& S : Items) Size += S.size() + FLineBreak.size();
  String Result;
  Result.reserve(Size);
  for (const String& S : Items) {
    Result += S;
    Result += FLineBreak;
  }
  return Result;
}

// Cuts the text into lines first and hands them over in one ReplaceAll call. For example
// "a\r\n\nb" gives "a", an empty line and "b".
void TStrings::SetText(const String& AValue) {
  std::vector<String> Items;
  const size_t N = AValue.size();
  size_t Start = 0;
  if (FLineBreak.empty() || FLineBreak == "\n" || FLineBreak == "\r\n" || FLineBreak == "\r") {
    // Text from any platform reads the same: "\r\n", "\n" and "\r" each end a line.
    for (size_t P = 0; P < N; ++P) {
      char C = AValue[P];
      if (C != '\n' && C != '\r') continue;
      Items.push_back(AValue.substr(Start, P - Start));
      // The '\n' of a "\r\n" pair is consumed with its '\r'; otherwise each such line end would
      // produce an extra empty line.
      if (C == '\r' && P + 1 < N && AValue[P + 1] == '\n') ++P;
      Start = P + 1;
    }
  } else {
    // A custom line break is matched as a whole, and '\n' or '\r' outside it stay part of the
    // items. It is not empty here, so every round moves Start forward.
    for (size_t P = AValue.find(FLineBreak); P != String::npos;
         P = AValue.find(FLineBreak, Start)) {
      Items.push_back(AValue.substr(Start, P - Start));
      Start = P + FLineBreak.size();
    }
  }
  // A line break at the very end closes the last line; it does not open an empty one.
  if (Start < N) Items.push_back(AValue.substr(Start));
  ReplaceAll(Items);
}

// Joins the items so that SetDelimitedTextWith can split them again. An item is quoted when it
// contains the delimiter or a quote, or, unless strict, a blank. With a comma, the items a b and
// c"d become "a b","c""d".
String TStrings::GetDelimitedTextWith(const String& ADelimiter, const String& AQuote,
                                      bool AStrict) const {
  std::vector<String> Items = ToStringArray();
  // One empty item must not read back as an empty list.
  if (Items.size() == 1 && Items[0].empty()) return AQuote + AQuote;
  // Blanks around a blank delimiter fold together on reading, so empty items need quotes there.
  const bool BlankDelimiter =
      !AStrict && std::all_of(ADelimiter.begin(), ADelimiter.end(), IsBlank);
  String Result;
  for (size_t I = 0; I < Items.size(); ++I) {
    const String& S = Items[I];
    bool Quote = S.find(ADelimiter) != String::npos || S.find(AQuote) != String::npos ||
                 (S.empty() && BlankDelimiter);
    if (!Quote && !AStrict) Quote = std::any_of(S.begin(), S.end(), IsBlank);
    if (I > 0) Result += ADelimiter;
    if (!Quote) {
      Result += S;
      continue;
    }
    Result += AQuote;
    for (size_t P = 0; P < S.size();) {
      if (At(S, P, AQuote)) {
        Result += AQuote;
        Result += AQuote;
        P += AQuote.size();
      } else {
        Result += S[P++];
      }
    }
    Result += AQuote;
  }
  return Result;
}

// Splits the text into items. Unless strict, blanks around items are skipped and a blank also ends
// an unquoted item, so a b gives two items. With commas, the text a, "b ""c""" , gives a, then b
// "c", then an empty item.
void TStrings::SetDelimitedTextWith(const String& AValue, const String& ADelimiter,
                                    const String& AQuote, bool AStrict) {
  std::vector<String> Items;
  const size_t N = AValue.size();
  size_t P = 0;
  auto SkipBlanks = [&] {
    if (!AStrict)
      while (P < N && IsBlank(AValue[P])) ++P;
  };
  SkipBlanks();
  // Blanks are already skipped at the start of each round, so P stands on an item or on a
  // delimiter. A delimiter here yields an empty item, which is how a,,b gets its middle one. Each
  // round consumes at least one character, so the loop ends.
  while (P < N) {
    String Item;
    if (At(AValue, P, AQuote)) {
      // Up to the closing quote; a doubled quote stands for one. An unclosed quote takes the rest.
      P += AQuote.size();
      while (P < N) {
        if (At(AValue, P, AQuote)) {
          P += AQuote.size();
          // Two quotes in a row stand for one inside the item; a single one closes it. The check
          // has to come after stepping over the first quote.
          if (!At(AValue, P, AQuote)) break;
          Item += AQuote;
          P += AQuote.size();
        } else {
          Item += AValue[P++];
        }
      }
    } else {
      while (P < N && !At(AValue, P, ADelimiter) && !(!AStrict && IsBlank(AValue[P])))
        Item += AValue[P++];
    }
    Items.push_back(std::move(Item));
    SkipBlanks();
    if (At(AValue, P, ADelimiter)) {
      P += ADelimiter.size();
      SkipBlanks();
      // A delimiter at the end separates a last, empty item.
      if (P >= N) Items.emplace_back();
    }
  }
  ReplaceAll(Items);
}

String TStrings::GetDelimitedText() const {
  return GetDelimitedTextWith(CharText(FDelimiter), CharText(FQuoteChar), FStrictDelimiter);
}

void TStrings::SetDelimitedText(const String& AValue) {
  SetDelimitedTextWith(AValue, CharText(FDelimiter), CharText(FQuoteChar), FStrictDelimiter);
}

// Comma text has a fixed comma, double quote and non-strict reading, whatever the list's own
// delimiter settings are.
String TStrings::GetCommaText() const { return GetDelimitedTextWith(",", "\"", false); }

void TStrings::SetCommaText(const String& AValue) {
  SetDelimitedTextWith(AValue, ",", "\"", false);
}

void TStrings::LoadFromStream(TStream* AStream) {
  // Read to the end in pieces: not every stream knows its size.
  String Data;
  char Buffer[65536];
  for (;;) {
    Int64 Got = AStream->Read(Buffer, sizeof(Buffer));
    if (Got <= 0) break;
    Data.append(Buffer, static_cast<size_t>(Got));
  }
  // A leading UTF-8 byte-order mark is removed so that it does not become part of the first item.
  // Data shorter than three bytes just compares unequal. No other encoding conversion takes place
  // here.
  if (Data.compare(0, 3, "\xEF\xBB\xBF") == 0) Data.erase(0, 3);
  SetText(Data);
}

void TStrings::SaveToStream(TStream* AStream) {
  String Data = GetText();
  AStream->WriteBuffer(Data.data(), static_cast<Int64>(Data.size()));
}

void TStrings::LoadFromFile(const String& AFileName) {
  // Other programs may read the file while it is open here but not write to it. The stream is
  // freed on both paths below, and the exception is passed on.
  TFileStream* Stream = TFileStream::Create(AFileName, fmOpenRead | fmShareDenyWrite);
  try {
    LoadFromStream(Stream);
  } catch (...) {
    Stream->Free();
    throw;
  }
  Stream->Free();
}

void TStrings::SaveToFile(const String& AFileName) {
  SaveStreamToFileSafely(AFileName, [this](TStream& ADest) { SaveToStream(&ADest); });
}

// [SECTION] TStringList --------------------------------------------------------------------------

void TStringList::Destroy() {
  // A list being freed tells nobody about it.
  FOnChange = nullptr;
  FOnChanging = nullptr;
  // The items are moved out of FList before their objects are freed, so an object whose
  // destruction reaches back to this list finds it empty rather than holding freed pointers.
  std::vector<TStringItem> Items;
  Items.swap(FList);
  if (FOwnsObjects)
    for (TStringItem& Item : Items)
      if (Item.FObject) Item.FObject->Free();
  inherited::Destroy();
}

// Copies another TStringList directly, strings and object pointers together; any other source goes
// through the inherited version, which adds item by item. The guard reduces the whole change to
// one notification pair.
void TStringList::Assign(TPersistent* ASource) {
  auto* Source = dynamic_cast<TStringList*>(ASource);
  if (!Source) {
    inherited::Assign(ASource);
    return;
  }
  if (Source == this) return;
  TUpdateGuard Guard(this);
  Clear();
  SetNameValueSeparator(Source->GetNameValueSeparator());
  SetQuoteChar(Source->GetQuoteChar());
  SetDelimiter(Source->GetDelimiter());
  SetLineBreak(Source->GetLineBreak());
  SetStrictDelimiter(Source->GetStrictDelimiter());
  // The copied items are in the source's order, which is right for a sorted list only under the
  // same case rule. FSorted and FCaseSensitive therefore have to be taken along with FList.
  FSorted = Source->FSorted;
  FDuplicates = Source->FDuplicates;
  FCaseSensitive = Source->FCaseSensitive;
  FList = Source->FList;
}

void TStringList::CheckIndex(Integer AIndex) const {
  if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
}

void TStringList::CheckUnsorted() const {
  if (FSorted) Error(SSortedListError, 0);
}

// Inside an update bracket notifications are held back, and EndUpdate sends a single one through
// SetUpdateState. Changing works the same way on the opening side, before the data is altered.
void TStringList::Changed() {
  if (GetUpdateCount() == 0) FOnChange(this);
}

void TStringList::Changing() {
  if (GetUpdateCount() == 0) FOnChanging(this);
}

void TStringList::SetUpdateState(bool AUpdating) {
  if (AUpdating)
    Changing();
  else
    Changed();
}

Integer TStringList::CompareStrings(const String& S1, const String& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

String TStringList::Get(Integer AIndex) const {
  CheckIndex(AIndex);
  return FList[static_cast<size_t>(AIndex)].FString;
}

// Refused on a sorted list, because overwriting a string in place could break the order that
// Find's binary search depends on.
void TStringList::Put(Integer AIndex, const String& AValue) {
  CheckUnsorted();
  CheckIndex(AIndex);
  Changing();
  FList[static_cast<size_t>(AIndex)].FString = AValue;
  Changed();
}

TObject* TStringList::GetObject(Integer AIndex) const {
  CheckIndex(AIndex);
  return FList[static_cast<size_t>(AIndex)].FObject;
}

void TStringList::PutObject(Integer AIndex, TObject* AObject) {
  CheckIndex(AIndex);
  Changing();
  TObject*& Slot = FList[static_cast<size_t>(AIndex)].FObject;
  TObject* Old = Slot;
  // The slot gets its new object before the old one is freed, so the list never shows a freed
  // pointer during that call. Putting the same object back frees nothing.
  Slot = AObject;
  if (FOwnsObjects && Old && Old != AObject) Old->Free();
  Changed();
}

void TStringList::SetCapacity(Integer AValue) {
  // Only reserves memory ahead of time. A value at or below the count is ignored, so items are
  // never cut off.
  if (AValue > GetCount()) FList.reserve(static_cast<size_t>(AValue));
}

// On a sorted list this is a binary search, and AIndex receives the first equal item or, on a
// miss, the place to insert S. In a, c, c, e the string c gives 1 and true, and d gives 3 and
// false. An unsorted list is searched linearly, with the count as AIndex on a miss.
bool TStringList::Find(const String& S, Integer& AIndex) const {
  if (!FSorted) {
    AIndex = inherited::IndexOf(S);
    if (AIndex >= 0) return true;
    AIndex = GetCount();
    return false;
  }
  // The first item not less than S.
  Integer Lo = 0, Hi = GetCount();
  while (Lo < Hi) {
    Integer Mid = Lo + (Hi - Lo) / 2;
    if (CompareStrings(FList[static_cast<size_t>(Mid)].FString, S) < 0)
      Lo = Mid + 1;
    else
      Hi = Mid;
  }
  AIndex = Lo;
  return Lo < GetCount() && CompareStrings(FList[static_cast<size_t>(Lo)].FString, S) == 0;
}

Integer TStringList::IndexOf(const String& S) const {
  if (!FSorted) return inherited::IndexOf(S);
  Integer Index;
  return Find(S, Index) ? Index : -1;
}

// Chooses where a sorted list inserts S. A result of -1 means that S is an ignored duplicate, and
// only then is AExisting set, to the index of the item already there.
Integer TStringList::SortedInsertIndex(const String& S, Integer& AExisting) const {
  Integer Index;
  if (!Find(S, Index)) return Index;
  switch (FDuplicates) {
    case dupIgnore:
      AExisting = Index;
      return -1;
    case dupError:
      // Error throws, so control does not run on into dupAccept.
      Error(SDuplicateString, 0);
    case dupAccept:
      break;
  }
  // After the equal items, so that accepted duplicates keep the order they came in.
  Integer Hi = GetCount();
  // A second binary search, for the first item greater than S. In a, c, c, e another c starts at
  // index 1 and ends at 3, just before e.
  while (Index < Hi) {
    Integer Mid = Index + (Hi - Index) / 2;
    if (CompareStrings(FList[static_cast<size_t>(Mid)].FString, S) <= 0)
      Index = Mid + 1;
    else
      Hi = Mid;
  }
  return Index;
}

// The common end of all single insertions. It checks neither the index nor the order, so callers
// must have settled both.
void TStringList::InsertItem(Integer AIndex, const String& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + AIndex, TStringItem{S, AObject});
  Changed();
}

Integer TStringList::Add(const String& S) { return AddObject(S, nullptr); }

// An unsorted list appends. A sorted one picks the position, and for an ignored duplicate returns
// the index of the existing item without any notification.
Integer TStringList::AddObject(const String& S, TObject* AObject) {
  Integer Index = GetCount();
  if (FSorted) {
    Integer Existing = -1;
    Index = SortedInsertIndex(S, Existing);
    // The object of an ignored duplicate stays the caller's, even when the list owns objects.
    if (Index < 0) return Existing;
  }
  InsertItem(Index, S, AObject);
  return Index;
}

void TStringList::AddStrings(TStrings* AStrings) {
  if (!AStrings) return;
  // Checks the whole batch up front, so a duplicate raises before the first item is added rather
  // than halfway through.
  if (FSorted && FDuplicates == dupError) CheckBulkAdd(AStrings->ToStringArray(), false);
  inherited::AddStrings(AStrings);
}

void TStringList::Insert(Integer AIndex, const String& S) { InsertObject(AIndex, S, nullptr); }

// A sorted list refuses a position chosen by the caller. An index equal to the count is allowed
// and appends.
void TStringList::InsertObject(Integer AIndex, const String& S, TObject* AObject) {
  CheckUnsorted();
  if (AIndex < 0 || AIndex > GetCount()) IndexError(AIndex);
  InsertItem(AIndex, S, AObject);
}

void TStringList::Delete(Integer AIndex) {
  CheckIndex(AIndex);
  Changing();
  TObject* Object = FList[static_cast<size_t>(AIndex)].FObject;
  // The item leaves the list before its object is freed, so code run by that object's destruction
  // does not find it here any more.
  FList.erase(FList.begin() + AIndex);
  if (FOwnsObjects && Object) Object->Free();
  Changed();
}

// Clearing an empty list sends no notifications. Otherwise the items are moved out first, as in
// Destroy, so the list is already empty while its objects are freed.
void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<TStringItem> Items;
  Items.swap(FList);
  if (FOwnsObjects)
    for (TStringItem& Item : Items)
      if (Item.FObject) Item.FObject->Free();
  Changed();
}

void TStringList::Move(Integer ACurIndex, Integer ANewIndex) {
  CheckUnsorted();
  CheckIndex(ACurIndex);
  CheckIndex(ANewIndex);
  if (ACurIndex == ANewIndex) return;
  Changing();
  // Rotating only the range between the two positions shifts the items there by one and keeps each
  // object with its string. Moving 0 to 2 in A, B, C, D rotates A, B, C into B, C, A, the same
  // result as the inherited version.
  auto Cur = FList.begin() + ACurIndex;
  auto New = FList.begin() + ANewIndex;
  if (ACurIndex < ANewIndex)
    std::rotate(Cur, Cur + 1, New + 1);
  else
    std::rotate(New, Cur, Cur + 1);
  Changed();
}

void TStringList::Exchange(Integer AIndex1, Integer AIndex2) {
  CheckUnsorted();
  CheckIndex(AIndex1);
  CheckIndex(AIndex2);
  if (AIndex1 == AIndex2) return;
  Changing();
  std::swap(FList[static_cast<size_t>(AIndex1)], FList[static_cast<size_t>(AIndex2)]);
  Changed();
}

// Sorts item indexes rather than items: for c, a, b the order becomes 1, 2, 0. If the comparison
// raises, the list is still as it was. Each index occurs exactly once, so moving the items out
// below takes each of them once.
template <class C>
void TStringList::SortItems(C ACompare) {
  std::vector<Integer> Order(FList.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = static_cast<Integer>(I);
  // The comparison sees the list unchanged for the whole sort; the order is applied at the end.
  MergeSort(Order, [&](Integer A, Integer B) { return ACompare(A, B) < 0; });
  std::vector<TStringItem> Sorted;
  Sorted.reserve(FList.size());
  for (Integer I : Order) Sorted.push_back(std::move(FList[static_cast<size_t>(I)]));
  FList.swap(Sorted);
}

void TStringList::SortByStrings() {
  SortItems([this](Integer A, Integer B) {
    return CompareStrings(FList[static_cast<size_t>(A)].FString,
                          FList[static_cast<size_t>(B)].FString);
  });
}

void TStringList::Sort() {
  // A sorted list is in this order already.
  if (FSorted || GetCount() < 2) return;
  Changing();
  SortByStrings();
  Changed();
}

// ACompare receives the list and two item indexes, and a negative result places the first before
// the second. A sorted list is refused, since a foreign order would mislead its binary search. A
// null comparison does nothing.
void TStringList::CustomSort(TStringListSortCompare ACompare) {
  CheckUnsorted();
  if (!ACompare || GetCount() < 2) return;
  Changing();
  SortItems([this, ACompare](Integer A, Integer B) { return ACompare(this, A, B); });
  Changed();
}

// Turning sorting on orders the existing items but removes no duplicates among them. Turning it
// off leaves the order as it is and sends no notification.
void TStringList::SetSorted(bool AValue) {
  if (FSorted == AValue) return;
  if (AValue && GetCount() > 1) {
    Changing();
    SortByStrings();
    // Set only after the sort has succeeded, so a failing comparison leaves the list marked
    // unsorted, and before Changed, so handlers see the new state.
    FSorted = true;
    Changed();
    return;
  }
  FSorted = AValue;
}

void TStringList::SetCaseSensitive(bool AValue) {
  if (FCaseSensitive == AValue) return;
  // CompareStrings reads this flag, so it must change before the sort below. A sorted list has to
  // be put in order again because the two case rules can order strings differently, and Find would
  // then miss items.
  FCaseSensitive = AValue;
  if (FSorted && GetCount() > 1) {
    Changing();
    SortByStrings();
    Changed();
  }
}

// Only a sorted list with dupError can refuse a batch. The new items are sorted by index, leaving
// AItems untouched, so that equal ones become neighbours: b, a, B without case sensitivity becomes
// a, b, B, and the last pair raises.
void TStringList::CheckBulkAdd(const std::vector<String>& AItems, bool AReplacing) const {
  if (!FSorted || FDuplicates != dupError) return;
  // Duplicates among the new items, found next to each other once sorted...
  std::vector<Integer> Order(AItems.size());
  for (size_t I = 0; I < Order.size(); ++I) Order[I] = static_cast<Integer>(I);
  MergeSort(Order, [&](Integer A, Integer B) {
    return CompareStrings(AItems[static_cast<size_t>(A)], AItems[static_cast<size_t>(B)]) < 0;
  });
  for (size_t I = 1; I < Order.size(); ++I)
    if (CompareStrings(AItems[static_cast<size_t>(Order[I - 1])],
                       AItems[static_cast<size_t>(Order[I])]) == 0)
      Error(SDuplicateString, 0);
  // ...and, when they join the list, between them and the items it holds.
  if (AReplacing) return;
  Integer Index;
  for (const String& S : AItems)
    if (Find(S, Index)) Error(SDuplicateString, 0);
}

// Fills the list directly instead of through Add, so the sorting and duplicate rules are applied
// here afterwards. dupError has been dealt with by the check before Clear, and dupAccept keeps
// everything.
void TStringList::ReplaceAll(const std::vector<String>& AItems) {
  CheckBulkAdd(AItems, true);
  TUpdateGuard Guard(this);
  Clear();
  FList.reserve(AItems.size());
  for (const String& S : AItems) FList.push_back(TStringItem{S, nullptr});
  if (!FSorted) return;
  // One sort instead of a sorted insertion per item.
  SortByStrings();
  if (FDuplicates == dupIgnore) {
    auto Last =
        std::unique(FList.begin(), FList.end(), [this](const TStringItem& A, const TStringItem& B) {
          return CompareStrings(A.FString, B.FString) == 0;
        });
    FList.erase(Last, FList.end());
  }
}
