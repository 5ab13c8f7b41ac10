// String lists: the abstract TStrings that every list of lines in the framework presents, and
// TStringList, the list that keeps its strings (and an object beside each) itself.
#pragma once

#include "classes/Persistent.h"

#include <iterator>

class TStream;
class TStrings;
class TStringList;

DECLARE_EXCEPTION(EStringListError, EListError);

// What a sorted TStringList does with a string it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };
DECLARE_TYPEINFO(TDuplicates);

// Orders two items of AList by index: negative, zero or positive, as CompareStrings does.
using TStringListSortCompare = Integer (*)(TStringList* AList, Integer AIndex1, Integer AIndex2);

// Walks a TStrings by index and hands out copies of its strings: `for (const String& S : *List)`.
// The list must not change while it is walked.
class TStringsIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = String;
  using difference_type = std::ptrdiff_t;
  using pointer = void;
  using reference = String;

  TStringsIterator() = default;
  TStringsIterator(const TStrings* AStrings, Integer AIndex) : FStrings(AStrings), FIndex(AIndex) {}
  String operator*() const;
  TStringsIterator& operator++() {
    ++FIndex;
    return *this;
  }
  TStringsIterator operator++(int) {
    TStringsIterator Old = *this;
    ++FIndex;
    return Old;
  }
  friend bool operator==(const TStringsIterator& A, const TStringsIterator& B) {
    return A.FIndex == B.FIndex;
  }

 private:
  const TStrings* FStrings = nullptr;
  Integer FIndex = 0;
};

// A list of strings with an object beside each, as the framework's list-like controls (memo
// lines, list box items) and TStringList present them. Descendants supply the storage through
// Get, GetCount, Insert, Delete and Clear, and usually GetObject, PutObject and Put; everything
// else is built on those.
//
// Lines: Text ends every line with LineBreak, "\n" by default (the platform's line break), and
// setting Text splits at "\r\n", "\n" and "\r" alike (at LineBreak only when it is set to some
// other text). Names and values: an item "Name=Value" has the name before the first
// NameValueSeparator. Index errors raise EStringListError ("List index out of bounds (%d)")
// before anything changes.
class TStrings : public TPersistent {
  DECLARE_CLASS(TStrings, TPersistent)
 public:
  TStrings() = default;

  // TPersistent overrides
  // From another TStrings: its strings and objects, and its separators, quote and line break.
  void Assign(TPersistent* ASource) override;
  // Streams the items as the defined property "Strings".
  void DefineProperties(TFiler* AFiler) override;

  // The items (the framework's default property Strings[Index]) and their objects.
  virtual String Get(Integer AIndex) const = 0;
  virtual void Put(Integer AIndex, const String& AValue);
  // The default storage keeps no objects: GetObject returns nil and PutObject does nothing.
  virtual TObject* GetObject(Integer AIndex) const;
  virtual void PutObject(Integer AIndex, TObject* AObject);
  virtual Integer GetCount() const = 0;
  Integer Count() const { return GetCount(); }
  // Room reserved for items; the default storage has none to reserve.
  virtual Integer GetCapacity() const { return GetCount(); }
  virtual void SetCapacity(Integer) {}

  // Appends (a sorted list puts the string in its place) and returns the index it took.
  virtual Integer Add(const String& S);
  virtual Integer AddObject(const String& S, TObject* AObject);
  void Append(const String& S) { Add(S); }
  // Adds "Name=Value" with this list's separator.
  Integer AddPair(const String& AName, const String& AValue);
  // Adds every item of AStrings with its object, inside one update bracket.
  virtual void AddStrings(TStrings* AStrings);
  // AIndex may be Count, which appends.
  virtual void Insert(Integer AIndex, const String& S) = 0;
  virtual void InsertObject(Integer AIndex, const String& S, TObject* AObject);
  virtual void Delete(Integer AIndex) = 0;
  virtual void Clear() = 0;
  // Takes the item at ACurIndex (with its object) out and puts it back at ANewIndex.
  virtual void Move(Integer ACurIndex, Integer ANewIndex);
  virtual void Exchange(Integer AIndex1, Integer AIndex2);

  // The first item equal to S by CompareStrings (ignoring case here), or -1.
  virtual Integer IndexOf(const String& S) const;
  // The first item whose name equals AName by CompareStrings, or -1.
  virtual Integer IndexOfName(const String& AName) const;
  Integer IndexOfObject(TObject* AObject) const;
  // The same strings in the same order, compared exactly; objects are not compared.
  bool Equals(TStrings* AStrings) const;

  // Names and values (the framework's Names[Index], Values[Name], ValueFromIndex[Index]). An
  // item without a separator has an empty name and an empty value.
  String GetNames(Integer AIndex) const;
  String GetValues(const String& AName) const;
  // Replaces the value of the first item named AName, adds "AName=AValue" when there is none;
  // an empty AValue deletes the item.
  void SetValues(const String& AName, const String& AValue);
  String GetValueFromIndex(Integer AIndex) const;
  // An empty AValue deletes the item.
  void SetValueFromIndex(Integer AIndex, const String& AValue);
  String Names(Integer AIndex) const { return GetNames(AIndex); }
  String Values(const String& AName) const { return GetValues(AName); }
  void SetValue(const String& AName, const String& AValue) { SetValues(AName, AValue); }
  String ValueFromIndex(Integer AIndex) const { return GetValueFromIndex(AIndex); }

  // The whole list as one text: every item followed by LineBreak.
  virtual String GetText() const;
  virtual void SetText(const String& AValue);
  const String& GetLineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& AValue) { FLineBreak = AValue; }

  // The items separated by Delimiter. Items holding a space or control character (when not
  // StrictDelimiter), the delimiter or the quote character are written between QuoteChar, with
  // the quote character doubled inside; a list of one empty item reads `""`. Reading splits at
  // Delimiter and, unless StrictDelimiter, at runs of spaces and control characters; quoted
  // items keep everything up to their closing quote.
  String GetDelimitedText() const;
  void SetDelimitedText(const String& AValue);
  // DelimitedText with ',' and '"' and spaces as separators, whatever the list's own settings.
  String GetCommaText() const;
  void SetCommaText(const String& AValue);
  Char GetDelimiter() const { return FDelimiter; }
  void SetDelimiter(Char AValue) { FDelimiter = AValue; }
  Char GetQuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(Char AValue) { FQuoteChar = AValue; }
  Char GetNameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(Char AValue) { FNameValueSeparator = AValue; }
  bool GetStrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool AValue) { FStrictDelimiter = AValue; }

  // Changes inside the bracket are told once: SetUpdateState(true) at the outermost BeginUpdate,
  // SetUpdateState(false) at the outermost EndUpdate. An EndUpdate without BeginUpdate does
  // nothing.
  void BeginUpdate();
  void EndUpdate();
  Integer GetUpdateCount() const { return FUpdateCount; }
  Integer UpdateCount() const { return FUpdateCount; }

  // UTF-8 text from the stream's position to its end (a byte-order mark is skipped); lines split
  // as SetText splits them.
  virtual void LoadFromStream(TStream* AStream);
  // Writes Text as UTF-8, without a byte-order mark.
  virtual void SaveToStream(TStream* AStream);
  void LoadFromFile(const String& AFileName);
  // Replaces the file only once the whole text is written: on failure the old file is kept.
  void SaveToFile(const String& AFileName);

  std::vector<String> ToStringArray() const;

  TStringsIterator begin() const { return TStringsIterator(this, 0); }
  TStringsIterator end() const { return TStringsIterator(this, GetCount()); }

 protected:
  // The comparison behind IndexOf, IndexOfName and sorting: case-insensitive here.
  virtual Integer CompareStrings(const String& S1, const String& S2) const;
  // Told at the outermost BeginUpdate (true) and EndUpdate (false).
  virtual void SetUpdateState(bool AUpdating);
  // Bulk changes (Text, DelimitedText, AddStrings, Assign) offer their items here before they
  // change anything, so that a list that would refuse one of them raises while it is intact.
  // AReplacing: the items replace the whole list instead of joining it.
  virtual void CheckBulkAdd(const std::vector<String>& AItems, bool AReplacing) const;
  // Replaces every item by AItems (objects nil) inside one update bracket, after CheckBulkAdd.
  virtual void ReplaceAll(const std::vector<String>& AItems);
  [[noreturn]] static void Error(const String& AMessage, Integer AData);
  [[noreturn]] static void IndexError(Integer AIndex);

 private:
  void SetDelimitedTextWith(const String& AValue, const String& ADelimiter, const String& AQuote,
                            bool AStrict);
  String GetDelimitedTextWith(const String& ADelimiter, const String& AQuote, bool AStrict) const;

  Integer FUpdateCount = 0;
  String FLineBreak = "\n";
  Char FDelimiter = u',';
  Char FQuoteChar = u'"';
  Char FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
};

inline String TStringsIterator::operator*() const { return FStrings->Get(FIndex); }

// A string list that keeps its items: unsorted (Add is amortised O(1)) or Sorted (kept in
// CompareStrings order; Add puts each string in its place and IndexOf is a binary search).
//
// Sorting compares ignoring case unless CaseSensitive; a sorted list refuses Insert, Put, Move,
// Exchange and CustomSort with EStringListError ("Operation not allowed on sorted list"), and
// treats strings it already holds by Duplicates. With OwnsObjects the list frees the objects of
// the items it deletes, clears or replaces, and every object when it is freed.
//
// OnChanging and OnChange are called around every change, outside update brackets: the bracket
// itself calls OnChanging once when it opens and OnChange once when it closes.
class TStringList : public TStrings {
  DECLARE_CLASS(TStringList, TStrings)
 public:
  TStringList() = default;
  explicit TStringList(bool AOwnsObjects) : FOwnsObjects(AOwnsObjects) {}

  // TObject overrides
  void Destroy() override;

  // TPersistent overrides
  // From another TStringList also its Sorted, Duplicates and CaseSensitive, but not
  // OwnsObjects. The objects are shared afterwards: at most one of the lists may own them.
  void Assign(TPersistent* ASource) override;

  // TStrings overrides
  String Get(Integer AIndex) const override;
  void Put(Integer AIndex, const String& AValue) override;
  TObject* GetObject(Integer AIndex) const override;
  // With OwnsObjects the object it replaces is freed.
  void PutObject(Integer AIndex, TObject* AObject) override;
  Integer GetCount() const override { return static_cast<Integer>(FList.size()); }
  Integer GetCapacity() const override { return static_cast<Integer>(FList.capacity()); }
  void SetCapacity(Integer AValue) override;
  Integer Add(const String& S) override;
  Integer AddObject(const String& S, TObject* AObject) override;
  void AddStrings(TStrings* AStrings) override;
  void Insert(Integer AIndex, const String& S) override;
  void InsertObject(Integer AIndex, const String& S, TObject* AObject) override;
  void Delete(Integer AIndex) override;
  void Clear() override;
  void Move(Integer ACurIndex, Integer ANewIndex) override;
  void Exchange(Integer AIndex1, Integer AIndex2) override;
  Integer IndexOf(const String& S) const override;

  // On a sorted list, a binary search: true when S is there, AIndex the first such item, or
  // where S would go. An unsorted list is searched from the start (AIndex is Count when S is
  // not there).
  virtual bool Find(const String& S, Integer& AIndex) const;
  // Sorts by CompareStrings; equal strings keep their order.
  virtual void Sort();
  // Sorts by ACompare, which sees the list as it was before the sort began; equal items keep
  // their order. If ACompare raises, the list stays as it was.
  virtual void CustomSort(TStringListSortCompare ACompare);

  bool GetSorted() const { return FSorted; }
  // Turning Sorted on sorts the list (keeping any duplicates it holds).
  void SetSorted(bool AValue);
  TDuplicates GetDuplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates AValue) { FDuplicates = AValue; }
  bool GetCaseSensitive() const { return FCaseSensitive; }
  // A sorted list is sorted again by the new comparison.
  void SetCaseSensitive(bool AValue);
  bool GetOwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool AValue) { FOwnsObjects = AValue; }

  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent AValue) { FOnChange = AValue; }
  TNotifyEvent GetOnChanging() const { return FOnChanging; }
  void SetOnChanging(TNotifyEvent AValue) { FOnChanging = AValue; }

 protected:
  // Call OnChange / OnChanging unless an update bracket is open.
  virtual void Changed();
  virtual void Changing();

  // TStrings overrides
  Integer CompareStrings(const String& S1, const String& S2) const override;
  void SetUpdateState(bool AUpdating) override;
  void CheckBulkAdd(const std::vector<String>& AItems, bool AReplacing) const override;
  void ReplaceAll(const std::vector<String>& AItems) override;

 private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };

  void CheckIndex(Integer AIndex) const;
  void CheckUnsorted() const;
  // Where a sorted list puts S, or raises for a refused duplicate; -1 when dupIgnore drops S
  // (AExisting is then the item that holds it).
  Integer SortedInsertIndex(const String& S, Integer& AExisting) const;
  void InsertItem(Integer AIndex, const String& S, TObject* AObject);
  // Reorders by the comparison without telling anyone; the callers bracket it.
  template <class C>
  void SortItems(C ACompare);
  void SortByStrings();

  std::vector<TStringItem> FList;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnChanging;
  TDuplicates FDuplicates = dupIgnore;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
};
