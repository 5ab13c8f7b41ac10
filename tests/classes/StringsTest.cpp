// TStrings and TStringList: index errors, delimited text, lines and files, names and values,
// sorting, duplicates, case, change events, owned objects and assignment.

#include <gtest/gtest.h>

#include "classes/Strings.h"
#include "rtl/Streams.h"

#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using TItems = std::vector<String>;

// The storage part only, over a vector, so that the generic TStrings algorithms (Put, Move,
// Exchange, AddStrings, Assign, files) are the ones under test. Get raises at FailAt.
class TVectorStrings : public TStrings {
  DECLARE_CLASS(TVectorStrings, TStrings)
 public:
  // The range is checked first, so the default FailAt of -1 can never match and turns the failure
  // off.
  String Get(Integer AIndex) const override {
    Check(AIndex);
    if (AIndex == FailAt) throw EStringListError("Cannot read this line");
    return FItems[static_cast<size_t>(AIndex)].first;
  }
  Integer GetCount() const override { return static_cast<Integer>(FItems.size()); }
  TObject* GetObject(Integer AIndex) const override {
    Check(AIndex);
    return FItems[static_cast<size_t>(AIndex)].second;
  }
  // Only the pointer is replaced. This class owns no objects, so the old one is not freed.
  void PutObject(Integer AIndex, TObject* AObject) override {
    Check(AIndex);
    FItems[static_cast<size_t>(AIndex)].second = AObject;
  }
  // An index equal to the count is allowed and appends: with three items 3 is valid and 4 raises.
  // The new item starts without an object.
  void Insert(Integer AIndex, const String& S) override {
    if (AIndex < 0 || AIndex > GetCount()) IndexError(AIndex);
    FItems.insert(FItems.begin() + AIndex, {S, nullptr});
  }
  void Delete(Integer AIndex) override {
    Check(AIndex);
    FItems.erase(FItems.begin() + AIndex);
  }
  void Clear() override { FItems.clear(); }
  Integer FailAt = -1;

 private:
  // Accepts 0 to count - 1. The callers go on to index the vector straight after it, so they
  // depend on IndexError raising and not returning.
  void Check(Integer AIndex) const {
    if (AIndex < 0 || AIndex >= GetCount()) IndexError(AIndex);
  }
  // Each string sits in one pair with its object, so inserting and erasing cannot separate them.
  std::vector<std::pair<String, TObject*>> FItems;
};

// Counts the comparisons a list makes.
class TCountingList : public TStringList {
  DECLARE_CLASS(TCountingList, TStringList)
 public:
  // Mutable because the comparison that counts is a const method.
  mutable int Compares = 0;

 protected:
  // Counts and then leaves the decision to the inherited comparison, so the order of the list is
  // unaffected.
  Integer CompareStrings(const String& S1, const String& S2) const override {
    ++Compares;
    return inherited::CompareStrings(S1, S2);
  }
};

// Records its own end in a shared log.
class TTracked : public TObject {
  DECLARE_CLASS(TTracked, TObject)
 public:
  // Keeps only a pointer to the log, so the log must outlive the object.
  TTracked(std::string* ALog, const char* AName) : FLog(ALog), FName(AName) {}
  // The name is logged before the inherited Destroy runs, while FName can still be used.
  void Destroy() override {
    *FLog += FName + "~";
    inherited::Destroy();
  }

 private:
  std::string* FLog;
  std::string FName;
};

// Records OnChanging as "<" and OnChange as ">", each with the count the list has then.
struct TChangeLog {
  std::string Text;
  // Set by Attach. The handlers use it without a check, so they must not be called before that.
  TStrings* List = nullptr;
  // The count shows on which side of the change the event came: adding to a list of two gives
  // "<2>3".
  void Changing(TObject*) { Text += "<" + std::to_string(List->GetCount()); }
  void Change(TObject*) { Text += ">" + std::to_string(List->GetCount()); }
  // The handlers are bound to this object's address, so the log must stay in place for as long as
  // the list can raise events.
  void Attach(TStringList* AList) {
    List = AList;
    AList->SetOnChanging(TNotifyEvent::Bind<&TChangeLog::Changing>(this));
    AList->SetOnChange(TNotifyEvent::Bind<&TChangeLog::Change>(this));
  }
};

TItems ItemsOf(const TStrings* AList) { return AList->ToStringArray(); }

// The items are added one by one to an unsorted list, so they keep the given order. The caller
// frees the list.
TStringList* ListOf(const TItems& AItems) {
  TStringList* L = TStringList::Create();
  for (const String& S : AItems) L->Add(S);
  return L;
}

// The process id keeps test runs that go on at the same time from using each other's files.
std::string TempPath(const char* AName) {
  return ::testing::TempDir() + "fw_strings_" + std::to_string(getpid()) + "_" + AName;
}

// Gives an empty string for a file that cannot be opened. Binary mode keeps the line breaks as
// they were written.
std::string ReadFile(const std::string& APath) {
  std::ifstream In(APath, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

}  // namespace

DEFINE_CLASS(TVectorStrings, "Tests") {}
DEFINE_CLASS(TCountingList, "Tests") {}
DEFINE_CLASS(TTracked, "Tests") {}

// [SECTION] Index errors
// ---------------------------------------------------------------------------

struct TIndexCase {
  const char* Name;
  // The index the message must name. For Move and Exchange that is the bad one of the two,
  // whichever argument it is.
  Integer Reported;
  std::function<void(TStrings*)> Op;
};

// Every indexed operation on a list of three items, each one index outside.
const TIndexCase IndexCases[] = {
    {"Get past end", 3, [](TStrings* L) { L->Get(3); }},
    {"Get negative", -1, [](TStrings* L) { L->Get(-1); }},
    {"Put", 3, [](TStrings* L) { L->Put(3, "x"); }},
    {"GetObject", 3, [](TStrings* L) { L->GetObject(3); }},
    {"PutObject", -1, [](TStrings* L) { L->PutObject(-1, nullptr); }},
    {"Insert past end", 4, [](TStrings* L) { L->Insert(4, "x"); }},
    {"Insert negative", -1, [](TStrings* L) { L->Insert(-1, "x"); }},
    {"InsertObject", 5, [](TStrings* L) { L->InsertObject(5, "x", nullptr); }},
    {"Delete", 3, [](TStrings* L) { L->Delete(3); }},
    {"Delete negative", -1, [](TStrings* L) { L->Delete(-1); }},
    {"Move from", 3, [](TStrings* L) { L->Move(3, 0); }},
    {"Move to", 3, [](TStrings* L) { L->Move(0, 3); }},
    {"Exchange first", -1, [](TStrings* L) { L->Exchange(-1, 0); }},
    {"Exchange second", 3, [](TStrings* L) { L->Exchange(0, 3); }},
    {"Names", 3, [](TStrings* L) { L->GetNames(3); }},
    {"ValueFromIndex", -1, [](TStrings* L) { L->GetValueFromIndex(-1); }},
    {"SetValueFromIndex", 3, [](TStrings* L) { L->SetValueFromIndex(3, "v"); }},
    {"SetValueFromIndex empty", 3, [](TStrings* L) { L->SetValueFromIndex(3, ""); }},
};

TEST(StringsTest, EveryIndexedOperationRefusesABadIndexAndChangesNothing) {
  // Both the overrides in TStringList and the generic algorithms in TStrings have to raise the
  // same error.
  for (bool Generic : {false, true}) {
    for (const TIndexCase& C : IndexCases) {
      SCOPED_TRACE(std::string(C.Name) + (Generic ? " (TStrings)" : " (TStringList)"));
      TStrings* L = Generic ? static_cast<TStrings*>(TVectorStrings::Create())
                            : static_cast<TStrings*>(TStringList::Create());
      // The items are names with values, so the name and value operations would find something to
      // work on at a valid index.
      L->SetText("a=1\nb=2\nc=3");
      TChangeLog Log;
      // The generic list is not a TStringList, so the cast gives null, no log is attached and
      // Log.Text stays empty.
      if (auto* SL = dynamic_cast<TStringList*>(L)) Log.Attach(SL);
      try {
        C.Op(L);
        ADD_FAILURE() << "no exception";
      } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message(), "List index out of bounds (" + std::to_string(C.Reported) + ")");
      }
      EXPECT_EQ(L->GetText(), "a=1\nb=2\nc=3\n");
      // A refused operation must not even raise OnChanging, so the index has to be checked before
      // any event.
      EXPECT_EQ(Log.Text, "");
      L->Free();
    }
  }
}

// [SECTION] Delimited text -----------------------------------------------------------------------

// Lists that every delimited form must give back unchanged.
const TItems RoundTripCases[] = {
    {},
    {""},
    {"", ""},
    {"a", ""},
    {"", "a"},
    {"a", "", "b"},
    {"a b", "c"},
    {"say \"hi\"", "\"", "\"\""},
    {"a,b", ",", ";", "a;b"},
    {" lead", "trail ", "\t", "line\nbreak", "cr\r"},
    {"h\xC3\xA9llo w\xC3\xB6rld", "\xE6\x97\xA5\xE6\x9C\xAC", "\xC3\xBC,\xC3\x9F", "\xC2\xB7"},
    {"x=y", "'quoted'", "it's"},
};

TEST(StringsTest, DelimitedFormsGiveBackWhatTheyWrote) {
  struct TSetting {
    const char* Name;
    Char Delimiter;
    Char Quote;
    bool Strict;
    // Chooses CommaText instead of DelimitedText for the round trip.
    bool Comma;
  };
  const TSetting Settings[] = {
      {"CommaText", u',', u'"', false, true},
      {"default", u',', u'"', false, false},
      {"semicolon and apostrophe", u';', u'\'', false, false},
      {"strict", u',', u'"', true, false},
      {"strict semicolon", u';', u'"', true, false},
      {"middle dot delimiter", u'\u00B7', u'"', false, false},
      {"space delimiter", u' ', u'"', false, false},
  };
  for (const TSetting& S : Settings) {
    for (const TItems& Items : RoundTripCases) {
      // The brackets make empty items visible in the trace: one empty item shows as [], an empty
      // list as nothing.
      std::string Joined;
      for (const String& I : Items) Joined += "[" + I + "]";
      SCOPED_TRACE(std::string(S.Name) + " " + Joined);
      TStringList* Source = ListOf(Items);
      TStringList* Dest = TStringList::Create();
      // The old item shows that reading replaces the content instead of adding to it.
      Dest->Add("old");
      // The text does not say which separators it was written with, so both lists need the same
      // settings.
      for (TStringList* L : {Source, Dest}) {
        L->SetDelimiter(S.Delimiter);
        L->SetQuoteChar(S.Quote);
        L->SetStrictDelimiter(S.Strict);
      }
      if (S.Comma)
        Dest->SetCommaText(Source->GetCommaText());
      else
        Dest->SetDelimitedText(Source->GetDelimitedText());
      EXPECT_EQ(ItemsOf(Dest), Items);
      Source->Free();
      Dest->Free();
    }
  }
}

TEST(StringsTest, DelimitedTextQuotesOnlyWhatNeedsIt) {
  TStringList* L = ListOf({"a b", "c\"d", "", "e", "f,g", "\xC3\xA9t\xC3\xA9"});
  // "a b" is quoted for its blank and "f,g" for its comma. The quote inside c"d is doubled. The
  // empty item is simply nothing between two commas.
  EXPECT_EQ(L->GetCommaText(), "\"a b\",\"c\"\"d\",,e,\"f,g\",\xC3\xA9t\xC3\xA9");
  L->SetDelimiter(u';');
  L->SetQuoteChar(u'\'');
  // With other separators, other items need quotes: the double quote and the comma are now plain
  // characters, while the blank still calls for quoting.
  EXPECT_EQ(L->GetDelimitedText(), "'a b';c\"d;;e;f,g;\xC3\xA9t\xC3\xA9");
  // CommaText keeps its own separators whatever the list's are.
  EXPECT_EQ(L->GetCommaText(), "\"a b\",\"c\"\"d\",,e,\"f,g\",\xC3\xA9t\xC3\xA9");
  L->SetStrictDelimiter(true);
  // In strict mode only the delimiter separates, so the blank no longer needs quotes either.
  EXPECT_EQ(L->GetDelimitedText(), "a b;c\"d;;e;f,g;\xC3\xA9t\xC3\xA9");
  // Empty text clears the list, which leaves exactly one empty item after the Add.
  L->SetCommaText("");
  L->Add("");
  // A lone empty item is written as a pair of quotes, because empty text would be read back as a
  // list without items.
  EXPECT_EQ(L->GetCommaText(), "\"\"");
  L->Free();
}

TEST(StringsTest, DelimitedTextReadsTheFrameworksForms) {
  struct TCase {
    const char* Text;
    bool Strict;
    TItems Items;
  };
  // Without strict mode blanks separate items and are dropped around them. A comma at the end adds
  // an empty item, and an unclosed quote takes the rest of the text. In strict mode blanks belong
  // to the item, and a quote counts only as its first character, so a blank before it makes it
  // plain text.
  const TCase Cases[] = {
      {"", false, {}},
      {"   ", false, {}},
      {"a b,c", false, {"a", "b", "c"}},
      {"  a , b ,c  ", false, {"a", "b", "c"}},
      {"a,", false, {"a", ""}},
      {"a, ", false, {"a", ""}},
      {",a", false, {"", "a"}},
      {"a,,b", false, {"a", "", "b"}},
      {"\"a,b\" c", false, {"a,b", "c"}},
      {"\"x\"\"y\",z", false, {"x\"y", "z"}},
      {"\"unclosed, rest", false, {"unclosed, rest"}},
      {"\xC3\xA9,\xC3\xBC\xC3\xBC", false, {"\xC3\xA9", "\xC3\xBC\xC3\xBC"}},
      {"a b, c", true, {"a b", " c"}},
      {" \"q\",x", true, {" \"q\"", "x"}},
      {"\"q, r\",x", true, {"q, r", "x"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    TStringList* L = ListOf({"old"});
    L->SetStrictDelimiter(C.Strict);
    L->SetDelimitedText(C.Text);
    EXPECT_EQ(ItemsOf(L), C.Items);
    // The strict cases are left out here because CommaText would split them at the blanks: "a b,
    // c" would give three items.
    if (!C.Strict) {
      L->SetStrictDelimiter(true);  // CommaText never is
      L->SetCommaText(C.Text);
      EXPECT_EQ(ItemsOf(L), C.Items);
    }
    L->Free();
  }
}

// [SECTION] Lines, streams and files -------------------------------------------------------------

TEST(StringsTest, TextEndsEveryLineAndReadsEveryLineBreak) {
  TStringList* L = ListOf({"a", "", "b"});
  // The last line gets a line break too, and the empty item shows as two breaks in a row.
  EXPECT_EQ(L->GetText(), "a\n\nb\n");
  // A break at the end adds no item, so "a" and "a\n" read the same. CR followed by LF is one
  // break, but LF followed by CR LF is two, and so is CR followed by CR LF.
  const std::pair<const char*, TItems> Cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\nb\rc\n\nd", {"a", "b", "c", "", "d"}},
      {"a\n\r\n", {"a", ""}},
      {"\r\r\n", {"", ""}},
  };
  for (const auto& [Text, Items] : Cases) {
    SCOPED_TRACE(Text);
    L->SetText(Text);
    EXPECT_EQ(ItemsOf(L), Items);
  }
  L->SetLineBreak("\r\n");
  // With CR LF set, a lone LF still splits when reading. Only the written text changes.
  L->SetText("x\ny\r\n");
  EXPECT_EQ(L->GetText(), "x\r\ny\r\n");
  // Any other line break is the only one that splits.
  L->SetLineBreak("||");
  // The LF is now an ordinary character of the second item, and the final "||" only closes that
  // item.
  L->SetText("a||b\n||");
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "b\n"}));
  L->Free();
}

TEST(StringsTest, StreamsAreUtf8AndAByteOrderMarkIsSkipped) {
  TStringList* L = TStringList::Create();
  TStringStream* In = TStringStream::Create(String("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\nline 2\r\n"));
  L->LoadFromStream(In);
  EXPECT_EQ(ItemsOf(L), (TItems{"\xC3\xA9t\xC3\xA9", "line 2"}));
  TStringStream* Out = TStringStream::Create();
  L->SaveToStream(Out);
  // The lines were read with CR LF but are written with the list's own line break. No byte order
  // mark is written.
  EXPECT_EQ(Out->DataString(), "\xC3\xA9t\xC3\xA9\nline 2\n");
  In->Free();
  // Loading starts at the stream's position.
  In = TStringStream::Create(String("abc\nxyz"));
  // Position 4 is just after "abc" and its line break, so only the second line is loaded.
  In->SetPosition(4);
  L->LoadFromStream(In);
  EXPECT_EQ(ItemsOf(L), (TItems{"xyz"}));
  In->Free();
  Out->Free();
  L->Free();
}

TEST(StringsTest, FilesRoundTripAndAFailedSaveKeepsTheOldFile) {
  const std::string Path = TempPath("lines.txt");
  TStringList* L = ListOf({"\xC3\xA9t\xC3\xA9", "", "end"});
  L->SaveToFile(Path);
  EXPECT_EQ(ReadFile(Path), "\xC3\xA9t\xC3\xA9\n\nend\n");
  TStringList* Back = ListOf({"old"});
  Back->LoadFromFile(Path);
  // Equal lists also show that loading dropped the "old" item.
  EXPECT_TRUE(Back->Equals(L));

  // A list that fails half-way through its text must leave the file as it was.
  TVectorStrings* Failing = TVectorStrings::Create();
  Failing->SetText("new 1\nnew 2\nnew 3");
  // Set after the text, so that filling the list is not disturbed. Items 0 and 1 can be read and
  // the third raises.
  Failing->FailAt = 2;
  EXPECT_THROW(Failing->SaveToFile(Path), EStringListError);
  EXPECT_EQ(ReadFile(Path), "\xC3\xA9t\xC3\xA9\n\nend\n");

  std::remove(Path.c_str());
  // A missing file must raise before the list is cleared, which the comparison below confirms.
  EXPECT_THROW(Back->LoadFromFile(Path), EFOpenError);
  EXPECT_EQ(ItemsOf(Back), ItemsOf(L));
  Failing->Free();
  Back->Free();
  L->Free();
}

// [SECTION] Names and values ---------------------------------------------------------------------

TEST(StringsTest, NamesAndValues) {
  // The first separator splits an item, so "d==3" has the name "d" and the value "=3". An item
  // without a separator has neither a name nor a value here.
  TStringList* L = ListOf({"a=1", "B=2", "c", "=empty", "d==3"});
  const char* Names[] = {"a", "B", "", "", "d"};
  const char* Values[] = {"1", "2", "", "empty", "=3"};
  for (Integer I = 0; I < 5; ++I) {
    EXPECT_EQ(L->GetNames(I), Names[I]) << I;
    EXPECT_EQ(L->GetValueFromIndex(I), Values[I]) << I;
  }
  EXPECT_EQ(L->GetValues("b"), "2");
  // Names are found without regard to case, as the list is not case-sensitive.
  EXPECT_EQ(L->IndexOfName("D"), 4);
  // "c" is an item without a name, not the name "c".
  EXPECT_EQ(L->IndexOfName("c"), -1);
  EXPECT_EQ(L->GetValues("c"), "");

  L->SetValues("A", "9");  // replaces in place, with the new spelling
  L->SetValues("new", "x");
  L->SetValues("B", "");  // deletes
  // Clearing a name that does not exist does nothing.
  L->SetValues("missing", "");
  // "B=2" is gone by now, so index 1 is "c". It has no name, so the whole item becomes "=see" and
  // the old text is lost.
  L->SetValueFromIndex(1, "see");
  EXPECT_EQ(ItemsOf(L), (TItems{"A=9", "=see", "=empty", "d==3", "new=x"}));
  // An empty value deletes the item, here "=empty", just as SetValues does.
  L->SetValueFromIndex(2, "");
  EXPECT_EQ(ItemsOf(L), (TItems{"A=9", "=see", "d==3", "new=x"}));

  L->SetNameValueSeparator(u':');
  // With ":" as the separator the "=" is plain text, so "k" has the value "v=w".
  L->SetText("k:v=w\nz");
  L->AddPair("p", "q");
  EXPECT_EQ(L->GetValues("K"), "v=w");
  EXPECT_EQ(ItemsOf(L), (TItems{"k:v=w", "z", "p:q"}));
  L->Free();
}

// [SECTION] Sorting, duplicates and case
// -----------------------------------------------------------

TEST(StringsTest, SortedListsTreatDuplicatesByTheirMode) {
  struct TCase {
    TDuplicates Mode;
    TItems Expected;
    // What the second Add of the letter returns: the place of the existing "A" when it is ignored,
    // or the place after it when both are kept. The dupError case never reads it.
    Integer IndexOfSecondA;
  };
  const TCase Cases[] = {
      {dupIgnore, {"A", "b", "c"}, 0},
      {dupAccept, {"A", "a", "b", "B", "c"}, 1},
      {dupError, {"A", "b"}, -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Mode);
    TStringList* L = TStringList::Create();
    // Sorting is on before the first Add, so each item goes straight to its place.
    L->SetSorted(true);
    L->SetDuplicates(C.Mode);
    L->Add("b");
    L->Add("A");
    if (C.Mode == dupError) {
      // Attached after the two good adds, so the log covers only the refused one.
      TChangeLog Log;
      Log.Attach(L);
      try {
        L->Add("a");
        ADD_FAILURE() << "no exception";
      } catch (const EStringListError& E) {
        EXPECT_EQ(E.Message(), "String list does not allow duplicates");
      }
      // The duplicate must be found before OnChanging is raised, or listeners would hear of a
      // change that never comes.
      EXPECT_EQ(Log.Text, "");
      EXPECT_EQ(ItemsOf(L), C.Expected);
      L->Free();
      continue;
    }
    EXPECT_EQ(L->Add("a"), C.IndexOfSecondA);
    L->Add("c");
    L->Add("B");
    EXPECT_EQ(ItemsOf(L), C.Expected);
    L->Free();
  }
}

TEST(StringsTest, BulkChangesOfARefusingListChangeNothing) {
  TStringList* L = ListOf({"x", "y"});
  L->SetSorted(true);
  L->SetDuplicates(dupError);
  // "p" alone could be added, and only "X" clashes with the "x" in the list. Adding one by one
  // until the error would leave "p" behind.
  TStringList* Other = ListOf({"p", "X"});
  TChangeLog Log;
  Log.Attach(L);
  // In the Text, CommaText and Assign cases the duplicates are within the new items themselves,
  // not between them and the old ones.
  const std::pair<const char*, std::function<void()>> Cases[] = {
      {"Text", [&] { L->SetText("a\nb\nA"); }},
      {"CommaText", [&] { L->SetCommaText("q,r,q"); }},
      {"AddStrings", [&] { L->AddStrings(Other); }},
      // From a plain TStrings, which has no Duplicates of its own to bring.
      {"Assign",
       [&] {
         TVectorStrings* V = TVectorStrings::Create();
         V->SetText("m\nm");
         // The source list is freed on the way out, and the exception goes on to EXPECT_THROW.
         try {
           L->Assign(V);
         } catch (...) {
           V->Free();
           throw;
         }
         V->Free();
       }},
  };
  for (const auto& [Name, Op] : Cases) {
    SCOPED_TRACE(Name);
    EXPECT_THROW(Op(), EStringListError);
    EXPECT_EQ(ItemsOf(L), (TItems{"x", "y"}));
  }
  // None of the failed calls raised an event, so the new content must be checked in full before
  // the list starts to change.
  EXPECT_EQ(Log.Text, "");
  // Without duplicates the same changes go through, sorted.
  L->SetText("b\nc\na");
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "b", "c"}));
  L->SetDuplicates(dupIgnore);
  L->SetCommaText("q,r,Q,p");
  // "Q" is dropped as a duplicate of "q", and the first spelling stays.
  EXPECT_EQ(ItemsOf(L), (TItems{"p", "q", "r"}));
  Other->Free();
  L->Free();
}

TEST(StringsTest, SortedListsRefuseOperationsThatWouldUnsortThem) {
  TStringList* L = ListOf({"b", "a", "c"});
  // Turning sorting on sorts the items already there at once.
  L->SetSorted(true);
  ASSERT_EQ(ItemsOf(L), (TItems{"a", "b", "c"}));
  // The refusal does not depend on the result: "z" at index 3 would be in order, and a comparison
  // that calls everything equal moves nothing, yet both must raise.
  const std::function<void()> Ops[] = {
      [&] { L->Insert(0, "z"); },
      [&] { L->InsertObject(3, "z", nullptr); },
      [&] { L->Put(0, "z"); },
      [&] { L->Move(0, 2); },
      [&] { L->Exchange(0, 2); },
      [&] { L->CustomSort([](TStringList*, Integer, Integer) { return 0; }); },
  };
  for (const auto& Op : Ops) {
    try {
      Op();
      ADD_FAILURE() << "no exception";
    } catch (const EStringListError& E) {
      EXPECT_EQ(E.Message(), "Operation not allowed on sorted list");
    }
    EXPECT_EQ(ItemsOf(L), (TItems{"a", "b", "c"}));
  }
  L->Free();
}

TEST(StringsTest, SortIsStableAndCollatesLikeText) {
  TStringList* L = ListOf({"b", "\xC3\xA9", "a", "B", "e", "f", "E"});
  L->Sort();
  // Case and accents do not separate letters: "e" < "é" < "f", and "b"/"B" keep their order.
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "b", "B", "e", "E", "\xC3\xA9", "f"}));
  // With case taken into account the lower-case letter comes first, so the input order "B", "b" is
  // turned round.
  L->SetCaseSensitive(true);
  L->SetText("B\nb\nA\na");
  L->Sort();
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "A", "b", "B"}));

  // Longest first; the comparison sees the list as it was when the sort began.
  L->SetText("ccc\na\nbb\nxx");
  // The comparison gets indexes, not strings. The sizes are made signed before subtracting, since
  // an unsigned difference would wrap instead of going negative. "bb" and "xx" compare equal and
  // keep their order.
  L->CustomSort([](TStringList* AList, Integer A, Integer B) {
    return static_cast<Integer>(AList->Get(B).size()) - static_cast<Integer>(AList->Get(A).size());
  });
  EXPECT_EQ(ItemsOf(L), (TItems{"ccc", "bb", "xx", "a"}));
  // A comparison that raises leaves the order alone.
  EXPECT_THROW(
      L->CustomSort([](TStringList*, Integer, Integer) -> Integer { throw EAbort("stop"); }),
      EAbort);
  // The exception must not leave a half-sorted list, so the order of the earlier sort is still
  // expected.
  EXPECT_EQ(ItemsOf(L), (TItems{"ccc", "bb", "xx", "a"}));
  L->Free();
}

TEST(StringsTest, CaseSensitiveGovernsIndexOfFindAndTheSortedOrder) {
  TStringList* L = ListOf({"Beta", "alpha"});
  // The list is still unsorted here, so the match ignores case without the help of any order.
  EXPECT_EQ(L->IndexOf("BETA"), 0);
  L->SetCaseSensitive(true);
  EXPECT_EQ(L->IndexOf("BETA"), -1);
  EXPECT_EQ(L->IndexOf("Beta"), 0);

  L->SetCaseSensitive(false);
  L->SetSorted(true);
  L->SetDuplicates(dupAccept);
  // The letters that differ only in case are equal for now and stay in the order they came in,
  // which gives "a", "A", "b", "B".
  L->SetText("b\nB\na\nA");
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "A", "b", "B"}));
  Integer Index = -1;
  EXPECT_TRUE(L->Find("B", Index));
  EXPECT_EQ(Index, 2);  // the first of the equal items
  L->SetCaseSensitive(true);
  EXPECT_TRUE(L->Find("B", Index));
  // With case taken into account "b" at 2 no longer matches, so the exact item at 3 is found.
  EXPECT_EQ(Index, 3);
  // A failed Find still sets the index: "aa" belongs after "a" and "A" and before "b", which is 2.
  EXPECT_FALSE(L->Find("aa", Index));
  EXPECT_EQ(Index, 2);  // where it would go
  L->SetText("b\nB\na\nA");
  // The input is the same as before, but now the order comes from the comparison and not from the
  // order of arrival.
  EXPECT_EQ(ItemsOf(L), (TItems{"a", "A", "b", "B"}));
  L->Free();
}

TEST(StringsTest, SortedIndexOfIsABinarySearch) {
  TCountingList* L = TCountingList::Create();
  for (int I = 0; I < 4096; ++I) L->Add("item" + std::to_string(I));
  L->SetSorted(true);
  // Adding and sorting may compare too, so the counter starts again just before the lookups.
  L->Compares = 0;
  EXPECT_EQ(L->IndexOf("item2047"), L->IndexOf("ITEM2047"));
  EXPECT_GE(L->IndexOf("item2047"), 0);
  EXPECT_EQ(L->IndexOf("nothing"), -1);
  // Four lookups were made. 4096 is 2 to the 12th, so a binary search needs about 13 comparisons,
  // and 14 leaves one for a final check. A linear search would need thousands.
  EXPECT_LE(L->Compares, 4 * 14);
  L->Free();
}

// [SECTION] Change events ------------------------------------------------------------------------

TEST(StringsTest, ChangingAndChangeSurroundEveryChangeAndFoldInsideUpdates) {
  struct TCase {
    const char* Name;
    std::function<void(TStringList*)> Op;
    // The events the operation must raise, in the form TChangeLog writes them. An empty string
    // means that nobody is told.
    const char* Log;
  };
  const TCase Cases[] = {
      {"Add", [](TStringList* L) { L->Add("x"); }, "<2>3"},
      {"Put", [](TStringList* L) { L->Put(0, "x"); }, "<2>2"},
      {"PutObject", [](TStringList* L) { L->PutObject(0, nullptr); }, "<2>2"},
      {"Delete", [](TStringList* L) { L->Delete(0); }, "<2>1"},
      {"Clear", [](TStringList* L) { L->Clear(); }, "<2>0"},
      {"Clear twice",
       [](TStringList* L) {
         L->Clear();
         // The list is already empty, so the second Clear raises nothing and the log keeps a
         // single pair.
         L->Clear();
       },
       "<2>0"},
      {"Move", [](TStringList* L) { L->Move(0, 1); }, "<2>2"},
      {"Move in place", [](TStringList* L) { L->Move(1, 1); }, ""},
      {"Exchange", [](TStringList* L) { L->Exchange(0, 1); }, "<2>2"},
      {"Sort", [](TStringList* L) { L->Sort(); }, "<2>2"},
      {"Sorted", [](TStringList* L) { L->SetSorted(true); }, "<2>2"},
      {"Text", [](TStringList* L) { L->SetText("p\nq\nr"); }, "<2>3"},
      {"Failed delete", [](TStringList* L) { EXPECT_ANY_THROW(L->Delete(7)); }, ""},
      {"Update bracket",
       [](TStringList* L) {
         // OnChanging comes here with two items and OnChange at the outer EndUpdate with three:
         // one added, one deleted, one added.
         L->BeginUpdate();
         L->Add("x");
         L->BeginUpdate();
         L->Delete(0);
         L->Add("y");
         L->EndUpdate();
         // The inner EndUpdate only lowers the count to 1, so the change is not announced yet.
         EXPECT_EQ(L->GetUpdateCount(), 1);
         L->EndUpdate();
       },
       "<2>3"},
      {"Empty bracket",
       [](TStringList* L) {
         // A bracket announces itself even when nothing changes inside it.
         L->BeginUpdate();
         L->EndUpdate();
       },
       "<2>2"},
      {"Stray EndUpdate",
       [](TStringList* L) {
         // An EndUpdate without a BeginUpdate must not push the count below zero, or the Add after
         // it would not raise its usual pair of events.
         L->EndUpdate();
         EXPECT_EQ(L->GetUpdateCount(), 0);
         L->Add("x");
       },
       "<2>3"},
      {"Assign",
       [](TStringList* L) {
         TStringList* Source = ListOf({"s"});
         // Clearing and filling are folded into one pair of events, from two items to one.
         L->Assign(Source);
         Source->Free();
       },
       "<2>1"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TStringList* L = ListOf({"b", "a"});
    TChangeLog Log;
    // Attached after the list is filled, so the two adds that build it are not logged.
    Log.Attach(L);
    C.Op(L);
    EXPECT_EQ(Log.Text, C.Log);
    L->Free();
  }
}

TEST(StringsTest, SortedAddOfAnIgnoredDuplicateTellsNobody) {
  TStringList* L = ListOf({"a"});
  L->SetSorted(true);
  TChangeLog Log;
  Log.Attach(L);
  // No mode is set, so this relies on the default being to ignore duplicates. Add returns the
  // index of the item already there.
  EXPECT_EQ(L->Add("A"), 0);
  EXPECT_EQ(Log.Text, "");
  L->Free();
}

// [SECTION] Owned objects
// --------------------------------------------------------------------------

TEST(StringsTest, AListThatOwnsObjectsFreesEveryObjectThatLeavesIt) {
  // Declared before the objects that write to it, and still alive when the last of them is freed.
  std::string Log;
  TStringList* L = TStringList::Create(true);
  for (const char* N : {"a", "b", "c", "d"}) L->AddObject(N, TTracked::Create(&Log, N));
  L->Delete(1);
  EXPECT_EQ(Log, "b~");
  // Replacing an object frees the old one: "b" has been deleted, so index 0 still held "a".
  L->PutObject(0, TTracked::Create(&Log, "e"));
  EXPECT_EQ(Log, "b~a~");
  // Putting back the same object must not free it, or the list would keep a dead pointer.
  L->PutObject(0, L->GetObject(0));  // the same object stays
  // Moving and exchanging only reorder the items, so nothing is freed. The objects go from e, c, d
  // to c, d, e and then to d, c, e.
  L->Move(0, 2);
  L->Exchange(0, 1);
  EXPECT_EQ(Log, "b~a~");
  L->Clear();
  // Clear frees the objects in list order, which after the moves above is d, c, e.
  EXPECT_EQ(Log, "b~a~d~c~e~");
  L->AddObject("f", TTracked::Create(&Log, "f"));
  L->Free();
  EXPECT_EQ(Log, "b~a~d~c~e~f~");

  // Without OwnsObjects the objects stay the caller's.
  Log.clear();
  TTracked* Kept = TTracked::Create(&Log, "k");
  L = TStringList::Create();
  L->AddObject("k", Kept);
  // The object survives both ways out of the list, the Delete here and the Free below, so the test
  // frees it itself at the end.
  L->Delete(0);
  L->AddObject("k", Kept);
  L->Free();
  EXPECT_EQ(Log, "");
  Kept->Free();
}

// [SECTION] Assignment and the generic algorithms
// --------------------------------------------------

TEST(StringsTest, AssignCopiesStringsObjectsAndSettings) {
  TStringList* Source = ListOf({"b", "a"});
  // The list serves as its own object only to have a pointer to compare. It owns no objects, so
  // freeing it does not free itself twice.
  Source->PutObject(0, Source);
  Source->SetDelimiter(u';');
  Source->SetQuoteChar(u'\'');
  Source->SetNameValueSeparator(u':');
  Source->SetLineBreak("\r\n");
  Source->SetStrictDelimiter(true);
  Source->SetCaseSensitive(true);
  Source->SetDuplicates(dupError);

  TStringList* Dest = ListOf({"old"});
  // Assign also takes over Sorted from the source, which is off. If it stayed on, the items would
  // come out as "a", "b".
  Dest->SetSorted(true);
  Dest->Assign(Source);
  EXPECT_EQ(ItemsOf(Dest), (TItems{"b", "a"}));
  EXPECT_EQ(Dest->GetObject(0), Source);
  EXPECT_EQ(Dest->GetDelimiter(), u';');
  EXPECT_EQ(Dest->GetQuoteChar(), u'\'');
  EXPECT_EQ(Dest->GetNameValueSeparator(), u':');
  EXPECT_EQ(Dest->GetLineBreak(), "\r\n");
  EXPECT_TRUE(Dest->GetStrictDelimiter());
  EXPECT_FALSE(Dest->GetSorted());
  EXPECT_TRUE(Dest->GetCaseSensitive());
  EXPECT_EQ(Dest->GetDuplicates(), dupError);
  EXPECT_TRUE(Dest->Equals(Source));
  // Differs from the source only in case, which counts here because CaseSensitive was copied as
  // well.
  Dest->Put(1, "A");
  EXPECT_FALSE(Dest->Equals(Source));
  // Assigning a list to itself must keep its items, so it must not clear the list before reading
  // the source.
  Dest->Assign(Dest);
  EXPECT_EQ(ItemsOf(Dest), (TItems{"b", "A"}));

  // Between the generic TStrings and a TStringList, both ways.
  TVectorStrings* V = TVectorStrings::Create();
  // The items, their objects and the delimiter also reach a list that is not a TStringList.
  V->Assign(Source);
  EXPECT_EQ(ItemsOf(V), (TItems{"b", "a"}));
  EXPECT_EQ(V->GetObject(0), Source);
  EXPECT_EQ(V->GetDelimiter(), u';');
  Dest->Assign(V);
  EXPECT_EQ(ItemsOf(Dest), (TItems{"b", "a"}));

  TPersistent* NotStrings = TPersistent::Create();
  try {
    Dest->Assign(NotStrings);
    ADD_FAILURE() << "no exception";
  } catch (const EConvertError& E) {
    // The message names the class of the source first and then that of the target.
    EXPECT_EQ(E.Message(), "Cannot assign a TPersistent to a TStringList");
  }
  // A source of the wrong kind must be refused before the old items are cleared.
  EXPECT_EQ(ItemsOf(Dest), (TItems{"b", "a"}));
  NotStrings->Free();
  V->Free();
  Dest->Free();
  Source->Free();
}

TEST(StringsTest, GenericAlgorithmsKeepObjectsWithTheirStrings) {
  TVectorStrings* V = TVectorStrings::Create();
  TPersistent* Marks[4];
  for (int I = 0; I < 4; ++I) {
    Marks[I] = TPersistent::Create();
    V->AddObject(std::string(1, static_cast<char>('a' + I)), Marks[I]);
  }
  V->Move(0, 3);      // b c d a
  V->Exchange(0, 2);  // d c b a
  // Put replaces the string only. The object at index 1 stays, which the check against Marks[2]
  // below confirms.
  V->Put(1, "C");
  EXPECT_EQ(ItemsOf(V), (TItems{"d", "C", "b", "a"}));
  // The position each object had at the start: the order is now d, c, b, a, so index 0 must hold
  // Marks[3].
  const int Expected[] = {3, 2, 1, 0};
  for (int I = 0; I < 4; ++I) EXPECT_EQ(V->GetObject(I), Marks[Expected[I]]) << I;
  // The item is now "C" and is still found, as the search ignores case.
  EXPECT_EQ(V->IndexOf("c"), 1);
  EXPECT_EQ(V->IndexOfObject(Marks[1]), 2);

  // Adding a list to itself doubles it once.
  V->AddStrings(V);
  // The number of items to add has to be fixed before the first one is added, or the list would
  // keep growing as it is read.
  EXPECT_EQ(ItemsOf(V), (TItems{"d", "C", "b", "a", "d", "C", "b", "a"}));
  // Index 4 is the copy of index 0 and shares its object.
  EXPECT_EQ(V->GetObject(4), Marks[3]);

  std::string Walked;
  for (const String& S : *V) Walked += S;
  EXPECT_EQ(Walked, "dCbadCba");
  V->Free();
  // The list holds each object twice and owns none, so they are freed from the array, once each.
  for (TPersistent* M : Marks) M->Free();
}
