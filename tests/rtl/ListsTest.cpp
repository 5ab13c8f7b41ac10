// TList, TListOf and TObjectList: index checks, reordering, notifications and ownership.

#include <gtest/gtest.h>

#include "rtl/Lists.h"
#include "rtl/TypInfo.h"

#include <functional>
#include <set>

namespace {

// Items are letters of one array, so a list's contents read as a word and a trace names them.
char Letters[] = "abcdefghijklmnopqrstuvwxyz";
Pointer L(char C) { return &Letters[C - 'a']; }

String Spell(const TList* AList) {
  String Result;
  for (Pointer P : *AList) Result += P ? *static_cast<char*>(P) : '.';
  return Result;
}

void Fill(TList* AList, const char* AWord) {
  for (const char* C = AWord; *C; ++C) AList->Add(*C == '.' ? nullptr : L(*C));
}

// Records every notification as "+a" (added), "-a" (deleted) or "xa" (extracted).
class TRecordingList : public TList {
  DECLARE_CLASS(TRecordingList, TList)
 public:
  String Trace;

 protected:
  void Notify(Pointer Ptr, TListNotification Action) override {
    Trace += Action == lnAdded ? '+' : Action == lnDeleted ? '-' : 'x';
    Trace += *static_cast<char*>(Ptr);
    inherited::Notify(Ptr, Action);
  }
};

// Frees are logged by name, so a test sees that each object went exactly once and when.
String GFreed;

class TLogged : public TObject {
  DECLARE_CLASS(TLogged, TObject)
 public:
  explicit TLogged(char AName) : FName(AName) {}
  // When set, freeing this object also takes FVictim out of FOwnerList.
  TObjectList* FOwnerList = nullptr;
  TObject* FVictim = nullptr;

  void Destroy() override {
    GFreed += FName;
    if (FOwnerList && FVictim) FOwnerList->Remove(FVictim);
    inherited::Destroy();
  }

 private:
  char FName;
};

class TLoggedChild : public TLogged {
  DECLARE_CLASS(TLoggedChild, TLogged)
 public:
  using TLogged::TLogged;
};

// Frees the list at the end of a test, also when an assertion returns early.
template <class T>
struct TFreeAtEnd {
  T* Obj;
  ~TFreeAtEnd() { Obj->Free(); }
  T* operator->() const { return Obj; }
  operator T*() const { return Obj; }
};

}  // namespace

DEFINE_CLASS(TRecordingList, "Tests") {}
DEFINE_CLASS(TLogged, "Tests") {}
DEFINE_CLASS(TLoggedChild, "Tests") {}

// Every indexed operation refuses a bad index with the framework's message, reports nothing and
// leaves the list as it was.
TEST(ListsTest, BadIndexesRaiseAndChangeNothing) {
  struct TCase {
    const char* Name;
    std::function<void(TList*)> Op;
    const char* Message;
  };
  const TCase Cases[] = {
      {"Get(-1)", [](TList* A) { A->Get(-1); }, "List index out of bounds (-1)"},
      {"Get(Count)", [](TList* A) { A->Get(3); }, "List index out of bounds (3)"},
      {"Items(Count)", [](TList* A) { A->Items(3); }, "List index out of bounds (3)"},
      {"Put(Count)", [](TList* A) { A->Put(3, L('z')); }, "List index out of bounds (3)"},
      {"Put(-1)", [](TList* A) { A->Put(-1, L('z')); }, "List index out of bounds (-1)"},
      {"Delete(Count)", [](TList* A) { A->Delete(3); }, "List index out of bounds (3)"},
      {"Delete(-1)", [](TList* A) { A->Delete(-1); }, "List index out of bounds (-1)"},
      {"Insert(Count+1)", [](TList* A) { A->Insert(4, L('z')); }, "List index out of bounds (4)"},
      {"Insert(-1)", [](TList* A) { A->Insert(-1, L('z')); }, "List index out of bounds (-1)"},
      {"Exchange(0, Count)", [](TList* A) { A->Exchange(0, 3); }, "List index out of bounds (3)"},
      {"Exchange(-2, 0)", [](TList* A) { A->Exchange(-2, 0); }, "List index out of bounds (-2)"},
      {"Move(0, Count)", [](TList* A) { A->Move(0, 3); }, "List index out of bounds (3)"},
      {"Move(Count, 0)", [](TList* A) { A->Move(3, 0); }, "List index out of bounds (3)"},
      {"Move(5, 5)", [](TList* A) { A->Move(5, 5); }, "List index out of bounds (5)"},
      {"SetCount(-1)", [](TList* A) { A->SetCount(-1); }, "List count out of bounds (-1)"},
      {"SetCount(Max+1)", [](TList* A) { A->SetCount(MaxListSize + 1); },
       "List count out of bounds (134217728)"},
      {"SetCapacity(-1)", [](TList* A) { A->SetCapacity(-1); }, "List capacity out of bounds (-1)"},
      {"SetCapacity(<Count)", [](TList* A) { A->SetCapacity(2); },
       "List capacity out of bounds (2)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFreeAtEnd<TRecordingList> List{TRecordingList::Create()};
    Fill(List, "abc");
    List->Trace.clear();
    Integer Capacity = List->Capacity();
    try {
      C.Op(List);
      ADD_FAILURE() << "no EListError";
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(Spell(List), "abc");
    EXPECT_EQ(List->Capacity(), Capacity);
    EXPECT_EQ(List->Trace, "");
  }

  TFreeAtEnd<TList> Empty{TList::Create()};
  EXPECT_THROW(
      {
        try {
          Empty->First();
        } catch (const EListError& E) {
          EXPECT_EQ(E.Message(), "List index out of bounds (0)");
          throw;
        }
      },
      EListError);
  EXPECT_THROW(
      {
        try {
          Empty->Last();
        } catch (const EListError& E) {
          EXPECT_EQ(E.Message(), "List index out of bounds (-1)");
          throw;
        }
      },
      EListError);
}

// Notify reports each non-nil item that comes in or goes out, after the change, in order.
TEST(ListsTest, NotifySequence) {
  TRecordingList* List = TRecordingList::Create();
  EXPECT_EQ(List->Add(L('a')), 0);
  EXPECT_EQ(List->Add(L('b')), 1);
  List->Insert(0, L('c'));             // cab
  List->Add(nullptr);                  // cab. : nil is not reported
  List->Put(1, L('d'));                // cdb.
  List->Put(1, L('d'));                // the same item again: no change, no report
  List->Add(L('b'));                   // cdb.b : duplicates are allowed
  EXPECT_EQ(List->Remove(L('b')), 2);  // first occurrence: cd.b
  EXPECT_EQ(List->Remove(L('z')), -1);
  EXPECT_EQ(List->Extract(L('c')), L('c'));  // d.b
  EXPECT_EQ(List->Extract(L('z')), nullptr);
  List->Delete(0);  // .b
  EXPECT_EQ(Spell(List), ".b");
  EXPECT_EQ(List->Trace, "+a+b+c-a+d+b-bxc-d");

  List->Trace.clear();
  Fill(List, "xyz");  // .bxyz
  List->Trace.clear();
  List->SetCount(2);  // shrinking deletes from the end, one item at a time
  EXPECT_EQ(List->Trace, "-z-y-x");
  List->SetCount(4);  // growing adds nil items, unreported
  EXPECT_EQ(Spell(List), ".b..");
  List->Pack();
  EXPECT_EQ(Spell(List), "b");
  EXPECT_EQ(List->Trace, "-z-y-x");

  List->Trace.clear();
  Fill(List, "cd");
  List->Clear();
  EXPECT_EQ(List->Trace, "+c+d-d-c-b");
  EXPECT_EQ(List->Count(), 0);
  EXPECT_EQ(List->Capacity(), 0);
  List->Free();
}

TEST(ListsTest, MoveExchangePackSort) {
  TFreeAtEnd<TList> List{TList::Create()};
  struct TCase {
    const char* Start;
    std::function<void(TList*)> Op;
    const char* Result;
  };
  const TCase Cases[] = {
      {"abcde", [](TList* A) { A->Move(1, 3); }, "acdbe"},
      {"abcde", [](TList* A) { A->Move(3, 1); }, "adbce"},
      {"abcde", [](TList* A) { A->Move(0, 4); }, "bcdea"},
      {"abcde", [](TList* A) { A->Move(4, 0); }, "eabcd"},
      {"abcde", [](TList* A) { A->Move(2, 2); }, "abcde"},
      {"abcde", [](TList* A) { A->Exchange(0, 4); }, "ebcda"},
      {"abcde", [](TList* A) { A->Exchange(2, 2); }, "abcde"},
      {"a..b.c.", [](TList* A) { A->Pack(); }, "abc"},
      {"...", [](TList* A) { A->Pack(); }, ""},
      {"dbeac",
       [](TList* A) {
         A->Sort([](Pointer X, Pointer Y) -> Integer {
           return *static_cast<char*>(X) - *static_cast<char*>(Y);
         });
       },
       "abcde"},
      {"dbeac",
       [](TList* A) {
         A->SortList([](Pointer X, Pointer Y) -> Integer {
           return *static_cast<char*>(Y) - *static_cast<char*>(X);
         });
       },
       "edcba"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Start);
    List->Clear();
    Fill(List, C.Start);
    C.Op(List);
    EXPECT_EQ(Spell(List), C.Result);
  }

  // Sort is stable: items that compare equal keep their order. Vowels sort before consonants.
  List->Clear();
  Fill(List, "qbaoeicu");
  List->Sort([](Pointer X, Pointer Y) -> Integer {
    auto Vowel = [](Pointer P) {
      return String("aeiou").find(*static_cast<char*>(P)) != String::npos;
    };
    return Integer(!Vowel(X)) - Integer(!Vowel(Y));
  });
  EXPECT_EQ(Spell(List), "aoeiuqbc");
}

TEST(ListsTest, AssignOperators) {
  struct TCase {
    TListAssignOp Op;
    const char* Result;
  };
  // This list holds "abcd", the source "cdef".
  const TCase Cases[] = {
      {laCopy, "cdef"}, {laAnd, "cd"},       {laOr, "abcdef"},
      {laXor, "abef"},  {laSrcUnique, "ef"}, {laDestUnique, "ab"},
  };
  TFreeAtEnd<TList> Dest{TList::Create()};
  TFreeAtEnd<TList> Source{TList::Create()};
  TFreeAtEnd<TList> Other{TList::Create()};
  Fill(Source, "cdef");
  for (const TCase& C : Cases) {
    SCOPED_TRACE(int(C.Op));
    Dest->Clear();
    Fill(Dest, "abcd");
    Dest->Assign(Source, C.Op);
    EXPECT_EQ(Spell(Dest), C.Result);
    EXPECT_EQ(Spell(Source), "cdef");

    // With two lists the result is ListA combined with ListB, whatever this list held.
    Other->Clear();
    Fill(Other, "zz");
    Dest->Clear();
    Fill(Dest, "abcd");
    Other->Assign(Dest, C.Op, Source);
    EXPECT_EQ(Spell(Other), C.Result);
  }

  // A list assigned to itself keeps its items.
  Dest->Clear();
  Fill(Dest, "abc");
  Dest->Assign(Dest);
  EXPECT_EQ(Spell(Dest), "abc");
  Dest->Assign(Dest, laOr);
  EXPECT_EQ(Spell(Dest), "abc");
}

// 100,000 items: Add grows the capacity geometrically (few reallocations), IndexOf finds the last
// item, and deleting from the end empties the list without moving the others.
TEST(ListsTest, LargeListsGrowGeometrically) {
  constexpr Integer N = 100000;
  TFreeAtEnd<TList> List{TList::Create()};
  std::vector<char> Storage(N);
  std::set<Integer> Capacities;
  for (Integer I = 0; I < N; ++I) {
    EXPECT_EQ(List->Add(&Storage[I]), I);
    Capacities.insert(List->Capacity());
  }
  EXPECT_LT(Capacities.size(), 60u);
  EXPECT_EQ(List->IndexOf(&Storage[N - 1]), N - 1);
  EXPECT_EQ(List->IndexOf(nullptr), -1);
  Integer Seen = 0;
  for (Pointer P : *List) Seen += P == &Storage[Seen];
  EXPECT_EQ(Seen, N);
  while (List->Count() > 0) List->Delete(List->Count() - 1);
  EXPECT_EQ(List->Expand(), static_cast<TList*>(List));
}

TEST(ListsTest, TypedView) {
  TFreeAtEnd<TList> List{TList::Create()};
  TListOf<char> Chars(List);
  Chars.Add(&Letters[1]);
  Chars.Insert(0, &Letters[0]);
  EXPECT_EQ(Chars.Count(), 2);
  EXPECT_EQ(*Chars[1], 'b');
  EXPECT_EQ(Chars.IndexOf(&Letters[1]), 1);
  String Seen;
  for (char* C : Chars) Seen += *C;
  EXPECT_EQ(Seen, "ab");
  EXPECT_EQ(Chars.Remove(&Letters[0]), 0);
  EXPECT_EQ(Spell(List), "b");
}

// The objects that leave an owning list are freed exactly once; extracted ones are not.
TEST(ListsTest, ObjectListOwnsItsObjects) {
  GFreed.clear();
  TObjectList* List = TObjectList::Create();
  EXPECT_TRUE(List->GetOwnsObjects());
  TLogged* A = TLogged::Create('a');
  TLogged* B = TLogged::Create('b');
  TLogged* C = TLogged::Create('c');
  TLogged* D = TLogged::Create('d');
  for (TLogged* O : {A, B, C, D}) List->Add(O);
  List->Add(TLogged::Create('e'));
  List->Add(TLogged::Create('f'));

  List->Delete(0);
  EXPECT_EQ(GFreed, "a");
  EXPECT_EQ(List->Remove(C), 1);
  EXPECT_EQ(GFreed, "ac");
  EXPECT_EQ(List->Extract(B), B);
  EXPECT_EQ(GFreed, "ac");
  EXPECT_EQ(List->IndexOf(B), -1);
  List->SetItems(0, B);  // replaces d, which is freed
  EXPECT_EQ(GFreed, "acd");
  EXPECT_EQ(List->Items(0), B);
  EXPECT_EQ(List->First(), B);

  String Names;
  for (TObject* O : *List) Names += O->ClassName() == "TLogged" ? 'L' : '?';
  EXPECT_EQ(Names, "LLL");

  List->Free();  // frees b, e and f, from the end
  EXPECT_EQ(GFreed, "acdfeb");

  // A list that does not own its objects frees none of them.
  GFreed.clear();
  TObjectList* Plain = TObjectList::Create(false);
  TLogged* X = TLogged::Create('x');
  Plain->Add(X);
  Plain->Delete(0);
  Plain->Add(X);
  Plain->Free();
  EXPECT_EQ(GFreed, "");
  X->Free();
  EXPECT_EQ(GFreed, "x");
}

// Freeing an owned object may take other objects out of the same list (an object that frees its
// dependants); the list must neither free anything twice nor lose track of its count.
TEST(ListsTest, ObjectListSurvivesRemovalsWhileFreeing) {
  GFreed.clear();
  TObjectList* List = TObjectList::Create();
  TLogged* A = TLogged::Create('a');
  TLogged* B = TLogged::Create('b');
  TLogged* C = TLogged::Create('c');
  List->Add(A);
  List->Add(B);
  List->Add(C);
  C->FOwnerList = List;
  C->FVictim = A;
  B->FOwnerList = List;
  B->FVictim = B;  // takes itself out: already gone, nothing happens
  List->Clear();
  EXPECT_EQ(GFreed, "cab");
  EXPECT_EQ(List->Count(), 0);
  List->Free();
}

TEST(ListsTest, FindInstanceOf) {
  TObjectList* List = TObjectList::Create();
  List->Add(TLogged::Create('a'));
  List->Add(nullptr);
  List->Add(TLoggedChild::Create('b'));
  List->Add(TLogged::Create('c'));
  List->Add(TLoggedChild::Create('d'));
  struct TCase {
    TClass Class;
    bool Exact;
    Integer StartAt;
    Integer Found;
  };
  const TCase Cases[] = {
      {TLogged::StaticClass(), true, 0, 0},       {TLogged::StaticClass(), true, 1, 3},
      {TLoggedChild::StaticClass(), true, 0, 2},  {TLoggedChild::StaticClass(), true, 3, 4},
      {TLogged::StaticClass(), false, 1, 2},      {TObject::StaticClass(), true, 0, -1},
      {TObject::StaticClass(), false, 0, 0},      {TLoggedChild::StaticClass(), false, 5, -1},
      {TObjectList::StaticClass(), false, 0, -1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Class->ClassName() + (C.Exact ? " exact from " : " from ") +
                 std::to_string(C.StartAt));
    EXPECT_EQ(List->FindInstanceOf(C.Class, C.Exact, C.StartAt), C.Found);
  }
  EXPECT_THROW(List->FindInstanceOf(TLogged::StaticClass(), true, -1), EListError);
  GFreed.clear();
  List->Free();
  EXPECT_EQ(GFreed, "dcba");
}
