// Run-time type information: class references, property lists, typed access, events, published
// methods and fields, enumeration and set text, and the class registry.

#include <gtest/gtest.h>

#include "rtl/TypInfo.h"

#include <functional>
#include <string>

namespace {

enum TShape { shCircle, shSquare, shTriangle, shHexagon };
using TShapes = TSet<TShape>;
using TShapeSmall = TShape;
DECLARE_TYPEINFO(TShape);
DECLARE_TYPEINFO(TShapeSmall);
DECLARE_TYPEINFO(TShapes);
// TTint is merely another name for Integer to the compiler, so a record of its own can be reached
// only by that name, not by the type. This is why the registrations below pass TypeInfo(TTint)
// explicitly; TLabelText and String are the same case.
DECLARE_TYPEINFO(TTint);
DECLARE_TYPEINFO(TLabelText);
DECLARE_TYPEINFO(TKeyEvent);
DEFINE_ENUM_TYPEINFO(TShape, shCircle, shSquare, shTriangle, shHexagon)
DEFINE_SUBRANGE_TYPEINFO(TShapeSmall, TShape, shCircle, shSquare)
DEFINE_SET_TYPEINFO(TShapes, TShape)
using TTint = Integer;
DEFINE_INTEGER_TYPEINFO(TTint)
using TLabelText = String;
DEFINE_KIND_TYPEINFO(TLabelText, tkUString)
using TKeyEvent = TEvent<void(TObject* Sender, Word& Key)>;
// The parameter list is given as text, which the record splits into names, types and flags;
// NamedTypesHaveTheirOwnIdentity checks the result.
DEFINE_METHOD_TYPEINFO(TKeyEvent, "Sender: TObject; var Key: Word")

class TBase : public TObject {
  DECLARE_CLASS(TBase, TObject)
 public:
  Integer GetWidth() const { return FWidth; }
  void SetWidth(Integer AValue) { FWidth = AValue; }
  // One getter and one setter serve both Left and Top; the registration supplies the index, which
  // must be 0 or 1.
  Integer GetBound(Integer AIndex) const { return FBounds[AIndex]; }
  void SetBound(Integer AIndex, Integer AValue) { FBounds[AIndex] = AValue; }
  bool IsCaptionStored() const { return Caption != "default"; }

  // Has to agree with the Default(10) of Width below, or a new object would not count as being at
  // its default.
  Integer FWidth = 10;
  Integer FBounds[2] = {0, 0};
  TTint Tint = 0;
  String Caption;
  TShape Shape = shCircle;
};

class TDerived : public TBase {
  DECLARE_CLASS(TDerived, TBase)
 public:
  void Clicked(TObject* Sender) {
    ++Clicks;
    LastSender = Sender;
  }
  void KeyPressed(TObject*, Word& Key) { Key = 0; }
  TShapeSmall Small = shSquare;
  TShapes Shapes;
  bool Visible = true;
  Int64 Big = 0;
  Double Ratio = 0;
  Char Letter = u'a';
  WideString Wide;
  TBase* Buddy = nullptr;
  TNotifyEvent OnClick;
  TKeyEvent OnKey;
  Variant Value;
  // Clicks and LastSender are not registered, so they appear in no property list; the event tests
  // read them directly.
  int Clicks = 0;
  TObject* LastSender = nullptr;
  TDerived* Self = nullptr;
};

class TUnrelated : public TObject {
  DECLARE_CLASS(TUnrelated, TObject)
};

}  // namespace

REGISTER_CLASS(TBase, "Tests") {
  B.Property("Width", &TBase::GetWidth, &TBase::SetWidth).Default(10);
  B.IndexedProperty("Left", TypeInfo(Integer), 0, &TBase::GetBound, &TBase::SetBound).Default(0);
  B.IndexedProperty("Top", TypeInfo(Integer), 1, &TBase::GetBound, &TBase::SetBound).Default(0);
  B.Property("Tint", TypeInfo(TTint), &TBase::Tint, &TBase::Tint).Default(0);
  // The Stored function is asked for the object at hand, so the answer changes with the caption
  // while the program runs.
  B.Property("Caption", TypeInfo(TLabelText), &TBase::Caption, &TBase::Caption)
      .Stored(&TBase::IsCaptionStored);
  B.Property("Shape", TypeInfo(TShape), &TBase::Shape, &TBase::Shape).Default(shCircle);
}

REGISTER_CLASS(TDerived, "Tests") {
  B.Property("Visible", &TDerived::Visible, &TDerived::Visible).Default(1);
  // Published again: keeps its place after Width, with another default.
  B.Republish("Tint").Default(7);
  B.Property("Small", TypeInfo(TShapeSmall), &TDerived::Small, &TDerived::Small);
  B.Property("Shapes", TypeInfo(TShapes), &TDerived::Shapes, &TDerived::Shapes);
  B.Property("Big", &TDerived::Big, &TDerived::Big).Default(0);
  B.Property("Ratio", &TDerived::Ratio, &TDerived::Ratio);
  B.Property("Letter", &TDerived::Letter, &TDerived::Letter);
  B.Property("Wide", &TDerived::Wide, &TDerived::Wide);
  B.Property("Buddy", &TDerived::Buddy, &TDerived::Buddy);
  // Has a getter but no setter, which makes it read-only. It reads the same field as Width, so a
  // change to Width shows here too.
  B.Property("ReadOnlyWidth", TypeInfo(Integer), &TBase::GetWidth).Stored(false);
  B.Property("Value", TypeInfo(Variant), &TDerived::Value, &TDerived::Value);
  B.Property("OnClick", &TDerived::OnClick, &TDerived::OnClick);
  B.Property("OnKey", TypeInfo(TKeyEvent), &TDerived::OnKey, &TDerived::OnKey);
  B.Method<&TDerived::Clicked>("Clicked");
  B.Method<&TDerived::KeyPressed>("KeyPressed");
  B.Field("Self", &TDerived::Self);
}

// Describes the class without entering it in the registry, which lets the registry test start from
// an unregistered class.
DEFINE_CLASS(TUnrelated, "Tests") {}

namespace {

// Joins the names with commas in list order, so that one text comparison checks both the content
// and the order of a list.
std::string Names(const TPropList& AList) {
  std::string R;
  for (PPropInfo P : AList) R += (R.empty() ? "" : ",") + P->Name;
  return R;
}

}  // namespace

TEST(ClassReference, IdentityNameAndAncestry) {
  TClass C = TDerived::StaticClass();
  EXPECT_EQ(C->ClassName(), "TDerived");
  EXPECT_EQ(C->ClassParent(), TBase::StaticClass());
  EXPECT_EQ(C->ClassParent()->ClassParent(), TObject::StaticClass());
  EXPECT_EQ(TObject::StaticClass()->ClassParent(), nullptr);
  EXPECT_TRUE(C->InheritsFrom(C));
  EXPECT_TRUE(C->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(TBase::StaticClass()->InheritsFrom(C));
  EXPECT_FALSE(C->InheritsFrom(nullptr));
  EXPECT_TRUE(C->ClassNameIs("tderived"));
  EXPECT_FALSE(C->ClassNameIs("TBase"));  // the class itself, not its ancestors
  EXPECT_EQ(C->ClassInfo()->Kind, tkClass);
  EXPECT_EQ(C->ClassInfo()->ClassType, C);
  EXPECT_EQ(TDerived::ClassInfo(), C->ClassInfo());

  // Held through a TBase pointer on purpose: the checks that follow must report the class of the
  // object, not that of the pointer.
  TBase* Obj = TDerived::Create();
  EXPECT_EQ(Obj->ClassType(), C);
  EXPECT_EQ(Obj->ClassName(), "TDerived");
  EXPECT_TRUE(Is<TDerived>(Obj));
  EXPECT_FALSE(Is<TUnrelated>(Obj));
  // Nil is an instance of no class, yet As lets it through as nil; only an object of the wrong
  // class raises EInvalidCast.
  EXPECT_FALSE(Is<TDerived>(static_cast<TObject*>(nullptr)));
  EXPECT_EQ(As<TDerived>(static_cast<TObject*>(nullptr)), nullptr);
  try {
    As<TUnrelated>(static_cast<TObject*>(Obj));
    ADD_FAILURE();
  } catch (const EInvalidCast& E) {
    EXPECT_EQ(E.Message(), "Invalid class typecast");
  }
  // Virtual construction from a class reference makes the referenced class.
  TClassOf<TObject> Ref = FindClass("TDerived");
  TObject* Made = Ref.Create();
  EXPECT_EQ(Made->ClassType(), C);
  Made->Free();
  FreeAndNil(Obj);
  EXPECT_EQ(Obj, nullptr);
  FreeAndNil(Obj);  // nil is no error
}

TEST(ClassRegistry, FindGetRegisterAndUnregister) {
  // Both lookups ignore case. For an unknown name GetClass returns nil, whereas FindClass raises
  // an exception.
  EXPECT_EQ(GetClass("TBASE"), TBase::StaticClass());
  EXPECT_EQ(GetClass("TUnrelated"), nullptr);  // described but never registered
  try {
    FindClass("TNowhere");
    ADD_FAILURE();
  } catch (const EClassNotFound& E) {
    EXPECT_EQ(E.Message(), "Class TNowhere not found");
  }
  RegisterClass(TUnrelated::StaticClass());
  RegisterClass(TUnrelated::StaticClass());  // again: nothing happens
  EXPECT_EQ(FindClass("tunrelated"), TUnrelated::StaticClass());
  // Puts the registry back as it was, since it outlives the test and a repeated run expects the
  // class to be absent.
  UnRegisterClass(TUnrelated::StaticClass());
  EXPECT_EQ(GetClass("TUnrelated"), nullptr);
  // Another class under a taken name is refused.
  static const TMetaClass Impostor("TBase", TObject::StaticClass(), "Tests", nullptr);
  try {
    RegisterClass(&Impostor);
    ADD_FAILURE();
  } catch (const EFilerError& E) {
    EXPECT_EQ(E.Message(), "A class named TBase already exists");
  }
  // The refused registration must leave the first holder of the name in place.
  EXPECT_EQ(GetClass("TBase"), TBase::StaticClass());
}

TEST(PropertyList, DeclarationOrderBaseFirstAndSorted) {
  // False as the last argument keeps the order of declaration, with the ancestor's properties
  // first. Left out, as in the filtered calls below, the list is sorted by name.
  EXPECT_EQ(Names(GetPropList(TBase::StaticClass(), tkAny, false)),
            "Width,Left,Top,Tint,Caption,Shape");
  EXPECT_EQ(Names(GetPropList(TDerived::StaticClass(), tkAny, false)),
            "Width,Left,Top,Tint,Caption,Shape,Visible,Small,Shapes,Big,Ratio,Letter,Wide,Buddy,"
            "ReadOnlyWidth,Value,OnClick,OnKey");
  EXPECT_EQ(Names(GetPropList(TDerived::StaticClass(), tkMethods)), "OnClick,OnKey");
  // Visible is listed because Boolean is an enumeration. Letter and Big are missing, as characters
  // and 64-bit integers are kinds of their own.
  EXPECT_EQ(Names(GetPropList(TDerived::StaticClass(), {tkInteger, tkEnumeration})),
            "Left,ReadOnlyWidth,Shape,Small,Tint,Top,Visible,Width");
  // The class has 18 properties in all, and the two events are not counted here.
  EXPECT_EQ(GetPropList(TDerived::StaticClass(), tkProperties).size(), 16u);
  // Records are stable identities; the republished one is a record of its own.
  PPropInfo BaseTint = GetPropInfo(TBase::StaticClass(), "Tint");
  PPropInfo DerivedTint = GetPropInfo(TDerived::StaticClass(), "tint");
  EXPECT_NE(BaseTint, DerivedTint);
  EXPECT_EQ(BaseTint->Default, 0);
  EXPECT_EQ(DerivedTint->Default, 7);
  // Places count from 0 with the ancestor's properties first: Width 0, Left 1, Top 2, Tint 3.
  // Publishing again must not move the property to the end.
  EXPECT_EQ(DerivedTint->NameIndex, 3);
  EXPECT_EQ(DerivedTint->PropType, TypeInfo(TTint));
  // An inherited property that is not published again shares the ancestor's record, so the
  // pointers are equal.
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), "Width"),
            GetPropInfo(TBase::StaticClass(), "Width"));
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), "Nope"), nullptr);
  // The property exists, but the kind filter leaves it out, and that looks the same as an unknown
  // name.
  EXPECT_EQ(GetPropInfo(TDerived::StaticClass(), "Width", tkMethods), nullptr);
  EXPECT_TRUE(GetPropInfo(TDerived::StaticClass(), "Width")->HasSetter());
  EXPECT_FALSE(GetPropInfo(TDerived::StaticClass(), "ReadOnlyWidth")->HasSetter());
}

TEST(PropertyList, NamedTypesHaveTheirOwnIdentity) {
  EXPECT_NE(TypeInfo(TTint), TypeInfo(Integer));
  EXPECT_EQ(TypeInfo(TTint)->Kind, tkInteger);
  EXPECT_EQ(TypeInfo(TTint)->Name, "TTint");
  EXPECT_NE(TypeInfo(TLabelText), TypeInfo(String));
  EXPECT_EQ(TypeInfo(String)->Name, "string");
  EXPECT_EQ(TypeInfo(TShapeSmall)->BaseType, TypeInfo(TShape));
  EXPECT_EQ(TypeInfo(TShapeSmall)->MaxValue, shSquare);
  EXPECT_EQ(TypeInfo(TShapes)->CompType, TypeInfo(TShape));
  // The size is in bytes: four elements need four bits and fit into one.
  EXPECT_EQ(TypeInfo(TShapes)->SetSize, 1);
  EXPECT_EQ(TypeInfo(Cardinal)->OrdType, otULong);
  // The upper limit does not fit a signed 32-bit number, so MaxValue has to be wider than that.
  EXPECT_EQ(TypeInfo(Cardinal)->MaxValue, 4294967295LL);
  EXPECT_EQ(TypeInfo(Single)->FloatType, ftSingle);
  EXPECT_EQ(TypeInfo(Boolean)->Kind, tkEnumeration);
  PTypeInfo Key = TypeInfo(TKeyEvent);
  ASSERT_EQ(Key->ParamList.size(), 2u);
  EXPECT_EQ(Key->ParamList[1].ParamName, "Key");
  EXPECT_EQ(Key->ParamList[1].TypeName, "Word");
  EXPECT_TRUE(Key->ParamList[1].Flags.Contains(pfVar));
  EXPECT_FALSE(Key->ParamList[0].Flags.Contains(pfVar));
}

TEST(PropertyAccess, TypedGettersAndSetters) {
  TDerived* D = TDerived::Create();
  TBase* Other = TBase::Create();
  SetOrdProp(D, "Width", 42);
  // Reaches FBounds[1] through the indexed setter. Left shares that setter and must still read 0
  // further down.
  SetOrdProp(D, "Top", 7);
  // Names are matched without regard to case, but GetEnumProp returns the spelling of the
  // declaration.
  SetEnumProp(D, "Shape", "SHTRIANGLE");
  SetOrdProp(D, "Visible", 0);
  SetSetProp(D, "Shapes", "[shSquare, shHexagon]");
  SetInt64Prop(D, "Big", 1LL << 40);
  SetFloatProp(D, "Ratio", 2.5L);
  SetOrdProp(D, "Letter", u'Z');
  SetStrProp(D, "Caption", "héllo");
  // The text arrives as UTF-8 and is stored as UTF-16. Caption is read the other way round below,
  // so both conversions are covered.
  SetStrProp(D, "Wide", "wide ü");
  SetObjectProp(D, "Buddy", Other);
  EXPECT_EQ(D->FWidth, 42);
  EXPECT_EQ(D->FBounds[1], 7);
  EXPECT_EQ(D->Shape, shTriangle);
  EXPECT_FALSE(D->Visible);
  EXPECT_EQ(D->Shapes, (TShapes{shSquare, shHexagon}));
  EXPECT_EQ(D->Big, 1LL << 40);
  EXPECT_EQ(D->Ratio, 2.5);
  EXPECT_EQ(D->Letter, u'Z');
  EXPECT_EQ(D->Caption, "héllo");
  EXPECT_EQ(D->Wide, u"wide ü");
  EXPECT_EQ(D->Buddy, Other);
  EXPECT_EQ(GetOrdProp(D, "Left"), 0);
  EXPECT_EQ(GetOrdProp(D, "ReadOnlyWidth"), 42);
  EXPECT_EQ(GetEnumProp(D, "Shape"), "shTriangle");
  EXPECT_EQ(GetSetProp(D, "Shapes"), "shSquare,shHexagon");
  EXPECT_EQ(GetSetProp(D, "Shapes", true), "[shSquare,shHexagon]");
  // As an ordinal, a set has bit n for element n: shSquare is 1 and gives 2, shHexagon is 3 and
  // gives 8, together 10.
  EXPECT_EQ(GetOrdProp(D, "Shapes"), 0b1010);
  EXPECT_EQ(GetInt64Prop(D, "Big"), 1LL << 40);
  EXPECT_EQ(GetFloatProp(D, "Ratio"), 2.5L);
  EXPECT_EQ(GetStrProp(D, "Wide"), "wide ü");
  EXPECT_EQ(GetWideStrProp(D, FindPropInfo(D, "Caption")), u"héllo");
  EXPECT_EQ(GetObjectProp(D, "Buddy"), Other);
  // This is the class the property was declared with; it needs no object and would be the same if
  // Buddy were nil.
  EXPECT_EQ(GetObjectPropClass(FindPropInfo(D, "Buddy")), TBase::StaticClass());
  // Cleared before Other is freed, so that D does not keep a pointer to a destroyed object.
  SetObjectProp(D, "Buddy", nullptr);
  EXPECT_EQ(D->Buddy, nullptr);
  Other->Free();
  D->Free();
}

TEST(PropertyAccess, WrongKindsAndNamesAreRefused) {
  TDerived* D = TDerived::Create();
  TUnrelated* U = TUnrelated::Create();
  struct TCase {
    const char* What;
    std::function<void()> Call;
    const char* Message;
  };
  // The lambdas hold the calls back until the loop runs them inside its try block. Their
  // exceptions differ in class, so the loop catches the common ancestor and tells them apart by
  // message. "shHexagon" is a valid TShape but lies outside the subrange of Small, which ends at
  // shSquare.
  const TCase Cases[] = {
      {"string as ordinal", [&] { GetOrdProp(D, "Caption"); }, "Invalid property type: Caption"},
      {"ordinal as string", [&] { SetStrProp(D, "Width", "1"); }, "Invalid property type: Width"},
      {"float as method", [&] { GetMethodProp(D, "Ratio"); }, "Invalid property type: Ratio"},
      {"object as float", [&] { GetFloatProp(D, "Buddy"); }, "Invalid property type: Buddy"},
      {"set as enum", [&] { SetEnumProp(D, "Shapes", "shCircle"); },
       "Invalid property type: Shapes"},
      {"unknown name", [&] { GetOrdProp(D, "Height"); }, "Property Height does not exist"},
      {"read-only", [&] { SetOrdProp(D, "ReadOnlyWidth", 1); },
       "Property ReadOnlyWidth is read-only"},
      {"bad enum name", [&] { SetEnumProp(D, "Shape", "shOval"); },
       "Invalid enumeration name: shOval"},
      {"bad set element", [&] { SetSetProp(D, "Shapes", "[shSquare,shOval]"); },
       "Invalid property element: shOval"},
      {"subrange name", [&] { SetEnumProp(D, "Small", "shHexagon"); },
       "Invalid enumeration name: shHexagon"},
      {"object class", [&] { SetObjectProp(D, "Buddy", U); }, "Invalid class typecast"},
  };
  for (const TCase& C : Cases) {
    try {
      C.Call();
      ADD_FAILURE() << C.What;
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message) << C.What;
    }
  }
  // The refused calls must not have written anything, so the fields still hold their initial
  // values.
  EXPECT_EQ(D->FWidth, 10);
  EXPECT_EQ(D->Shape, shCircle);
  EXPECT_EQ(D->Buddy, nullptr);
  U->Free();
  D->Free();
}

TEST(PropertyAccess, StoredAndDefault) {
  TDerived* D = TDerived::Create();
  auto Stored = [&](const char* N) { return IsStoredProp(D, FindPropInfo(D, N)); };
  auto AtDefault = [&](const char* N) { return IsDefaultPropValue(D, FindPropInfo(D, N)); };
  EXPECT_TRUE(Stored("Width"));
  EXPECT_FALSE(Stored("ReadOnlyWidth"));
  EXPECT_TRUE(Stored("Caption"));
  D->Caption = "default";
  EXPECT_FALSE(Stored("Caption"));
  EXPECT_TRUE(AtDefault("Width"));
  // Written straight to the field; the default check reads it back through the getter of Width.
  D->FWidth = 11;
  EXPECT_FALSE(AtDefault("Width"));
  EXPECT_FALSE(AtDefault("Tint"));  // 0, but the descendant's default is 7
  D->Tint = 7;
  EXPECT_TRUE(AtDefault("Tint"));
  EXPECT_TRUE(AtDefault("Visible"));
  EXPECT_FALSE(AtDefault("Small"));  // no default given: always written
  // Neither Ratio nor OnClick was given a default, yet a zero and an empty event count as being at
  // theirs. Small shows that this does not hold for enumerations.
  EXPECT_TRUE(AtDefault("Ratio"));
  EXPECT_TRUE(AtDefault("OnClick"));
  D->Free();
}

TEST(Events, HandlerIdsAreStoredButNeverCalled) {
  TDerived* D = TDerived::Create();
  // A handler id (1..65535) with nil data is a designer's reference, not code.
  for (uintptr_t Id : {uintptr_t(1), uintptr_t(1234), uintptr_t(65535)}) {
    TMethod M{reinterpret_cast<void*>(Id), nullptr};
    SetMethodProp(D, "OnClick", M);
    EXPECT_EQ(GetMethodProp(D, "OnClick"), M);
    // An id counts as assigned although calling it does nothing, so Assigned alone does not tell
    // whether code will run.
    EXPECT_TRUE(D->OnClick.Assigned());
    D->OnClick(D);  // must not jump to the id
    Word Key = 13;
    SetMethodProp(D, "OnKey", M);
    D->OnKey(D, Key);
    // Key is passed by reference, so a handler that ran could have changed it, as KeyPressed does
    // by setting it to 0.
    EXPECT_EQ(Key, 13);
  }
  EXPECT_EQ(D->Clicks, 0);
  // A real handler is called with its object.
  D->OnClick = TNotifyEvent::Bind<&TDerived::Clicked>(D);
  // Nil is fine as the sender, because Clicked only stores the pointer.
  D->OnClick(nullptr);
  EXPECT_EQ(D->Clicks, 1);
  TNotifyEvent None;
  None(D);  // nil does nothing
  EXPECT_FALSE(None.Assigned());
  // Events compare by method and object, so a second binding of the same pair equals the first.
  EXPECT_EQ(TNotifyEvent::Bind<&TDerived::Clicked>(D), D->OnClick);
  D->Free();
}

TEST(Events, PublishedMethodsRoundTripThroughTheirCode) {
  TDerived* D = TDerived::Create();
  void* Code = D->MethodAddress("clicked");
  ASSERT_NE(Code, nullptr);
  // The published name and the bound method have to give the same code pointer, or MethodName
  // could not turn a handler back into its name.
  EXPECT_EQ(Code, MethodCode<&TDerived::Clicked>());
  EXPECT_EQ(D->MethodName(Code), "Clicked");
  EXPECT_EQ(D->MethodAddress("Missing"), nullptr);
  EXPECT_EQ(D->MethodName(nullptr), "");
  // Stored by name, the event calls the published method.
  SetMethodProp(D, "OnClick", TMethod{Code, D});
  D->OnClick(D);
  EXPECT_EQ(D->Clicks, 1);
  EXPECT_EQ(D->LastSender, D);
  // An event cannot point at a method of another signature.
  EXPECT_THROW(SetMethodProp(D, "OnClick", TMethod{D->MethodAddress("KeyPressed"), D}),
               EPropertyConvertError);
  // The table can be swapped for a write, so that ids look like published methods.
  TMethodTable Ids{{"Button1Click", reinterpret_cast<void*>(uintptr_t(5)), nullptr}};
  // The table belongs to the class and not to D, so the swap affects all its instances. Ids is a
  // local variable: the old table has to be put back before the test ends, or the class would keep
  // a pointer to a destroyed one.
  const TMethodTable* Old = TDerived::StaticClass()->SetMethodTable(&Ids);
  EXPECT_EQ(D->MethodName(reinterpret_cast<void*>(uintptr_t(5))), "Button1Click");
  // The new table replaces the old one and does not add to it, so the real methods cannot be found
  // meanwhile.
  EXPECT_EQ(D->MethodAddress("Clicked"), nullptr);
  TDerived::StaticClass()->SetMethodTable(Old);
  EXPECT_EQ(D->MethodAddress("Clicked"), Code);
  D->Free();
}

TEST(Fields, FieldAddressReachesPublishedFields) {
  TDerived* D = TDerived::Create();
  EXPECT_EQ(D->FieldAddress("SELF"), static_cast<void*>(&D->Self));
  EXPECT_EQ(D->FieldAddress("Buddy"), nullptr);  // a property, not a published field
  const TPublishedField* F = TDerived::StaticClass()->FindField("Self");
  ASSERT_NE(F, nullptr);
  // Set returns whether the object fits the class of the field. The object is assigned to itself,
  // which is harmless as D->Free is called only once.
  EXPECT_TRUE(F->Access->Set(D, D));
  EXPECT_EQ(D->Self, D);
  TBase* Other = TBase::Create();
  EXPECT_FALSE(F->Access->Set(D, Other));  // wrong class: refused, field unchanged
  EXPECT_EQ(D->Self, D);
  Other->Free();
  D->Free();
}

TEST(EnumText, NamesValuesAndSets) {
  EXPECT_EQ(GetEnumName(TypeInfo(TShape), 2), "shTriangle");
  // A value outside the range gives empty text and raises no exception; the same holds for -1
  // below.
  EXPECT_EQ(GetEnumName(TypeInfo(TShape), 9), "");
  EXPECT_EQ(GetEnumName(TypeInfo(TShape), -1), "");
  EXPECT_EQ(GetEnumName(TypeInfo(Boolean), 1), "True");
  EXPECT_EQ(GetEnumValue(TypeInfo(TShape), "SHSQUARE"), 1);
  // The whole name is needed, prefix included. -1 stands for not found, as no element here has
  // that value.
  EXPECT_EQ(GetEnumValue(TypeInfo(TShape), "square"), -1);
  EXPECT_EQ(GetEnumValue(TypeInfo(Boolean), "false"), 0);
  // The subrange ends at shSquare, so a name of the base type beyond it is not found.
  EXPECT_EQ(GetEnumValue(TypeInfo(TShapeSmall), "shTriangle"), -1);
  EXPECT_EQ(SetToString(TypeInfo(TShapes), 0), "");
  EXPECT_EQ(SetToString(TypeInfo(TShapes), 0, true), "[]");
  EXPECT_EQ(SetToString(TypeInfo(TShapes), 0b1111), "shCircle,shSquare,shTriangle,shHexagon");
  // Blanks around brackets and names are skipped, and the order of the names does not matter:
  // shHexagon sets bit 3 and shCircle bit 0, which gives 8 + 1 = 9.
  EXPECT_EQ(StringToSet(TypeInfo(TShapes), " [ shHexagon ,shCircle ] "), 0b1001);
  EXPECT_EQ(StringToSet(TypeInfo(TShapes), "shSquare"), 0b0010);
  EXPECT_EQ(StringToSet(TypeInfo(TShapes), "[]"), 0);
  // The brackets may be left out altogether, as two lines above, but an opening one without its
  // closing one is an error.
  EXPECT_THROW(StringToSet(TypeInfo(TShapes), "[shCircle"), EPropertyConvertError);
}
