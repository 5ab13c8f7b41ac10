// Named resources and resource streams.

#include <gtest/gtest.h>

#include "classes/Classes.h"

namespace {
const unsigned char Data[] = {'o', 'b', 'j', 'e', 'c', 't'};
}

TEST(Resources, FoundByTypeAndNameIgnoringCaseAndReadAsStreams) {
  // The array has no terminating zero, so sizeof(Data) is 6, the size that both the lookup and the
  // stream report.
  RegisterResource("RCDATA", "TESTFORMLAYOUT", Data, sizeof(Data));
  const TResourceData* Found = FindResource("rcdata", "TestFormLayout");
  ASSERT_NE(Found, nullptr);
  EXPECT_EQ(Found->Size, sizeof(Data));
  EXPECT_EQ(FindResource("BITMAP", "TESTFORMLAYOUT"), nullptr);
  std::vector<String> Names = ResourceNames("RCDATA");
  EXPECT_NE(std::find(Names.begin(), Names.end(), "TESTFORMLAYOUT"), Names.end());

  TResourceStream* S = TResourceStream::Create("testformlayout", "RCDATA");
  EXPECT_EQ(S->GetSize(), 6);
  char Buf[8] = {};
  // Asking for 8 bytes yields the 6 there are; the two zeros left in Buf terminate the string
  // compared next.
  EXPECT_EQ(S->Read(Buf, 8), 6);
  EXPECT_STREQ(Buf, "object");
  EXPECT_THROW(S->Write("x", 1), EStreamError);
  S->Free();
  try {
    TResourceStream::Create("NOSUCHFORM", "RCDATA");
    // Reached only if Create returns instead of throwing.
    ADD_FAILURE();
  } catch (const EResNotFound& E) {
    EXPECT_EQ(E.Message(), "Resource NOSUCHFORM not found");
  }
}
