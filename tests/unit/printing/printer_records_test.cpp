// The printer table and the command template interpreter.
#include "printing/printer_records.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "printing/pixel_reader.h"
#include "printing/raster_dump.h"
#include "printing_test_support.h"

namespace marshwick {
namespace {

using testing::B;
using testing::CapturedOutput;
using testing::SelectPrinter;

// An id must not be 0, because SelectPrinterRecord takes 0 as no record, and must not repeat: the
// set drops duplicates, so a size of 124 means 124 different ids.
TEST(PrinterTable, EveryPrinterHasItsOwnRecordWithNineTemplates) {
  std::set<int> ids;
  for (const PrinterRecord& record : PrinterTable()) {
    EXPECT_NE(record.id, 0);
    ids.insert(record.id);
    EXPECT_EQ(record.templateBytes, record.templateBlock.size());
    EXPECT_EQ(record.constant, 16);
    int terminators = 0;
    // The template block is split at its 0xFF bytes, so there must be nine and the last must close
    // the block. The cast is needed where char is signed: a stored 0xFF is then -1 and would not
    // equal the int 255.
    for (char c : record.templateBlock) terminators += c == static_cast<char>(0xFF);
    EXPECT_EQ(terminators, 9);
    ASSERT_FALSE(record.templateBlock.empty());
    EXPECT_EQ(record.templateBlock.back(), static_cast<char>(0xFF));
  }
  EXPECT_EQ(ids.size(), 124u);
}

TEST(PrinterTable, RecordsCarryTheirModelsValuesAndTemplates) {
  struct Case {
    int printer;
    PrinterValues values;
    TemplateIndex which;
    std::string bytes;
  };
  // The numbers follow the field order of PrinterValues. The last row gives its string a length of
  // 7 (ESC, *, NUL and the four characters of <CL>), because without it the string would end at
  // the NUL.
  const Case cases[] = {
      {0, {2, 0, 0, 0, 0, 0, 8, 8, 84, 84}, kLineHeaderTemplate, B(R"(\eK<CL>)")},
      {21, {2, 1, 0, 0, 0, 0, 8, 8, 80, 72}, kGraphicsBeginTemplate, B(R"(\eT14)")},
      {33, {2, 1, 0, 0, 63, 0, 6, 6, 144, 72}, kGraphicsEndTemplate, std::string("\x1B\\-")},
      {46, {2, 0, 0, 0, 0, 0, 8, 8, 60, 72}, kGraphicsBeginTemplate, B(R"(\eA\x08)")},
      {56,
       {2, 0, 0, 0, 0, 0, 8, 1, 150, 150},
       kPositionTemplate,
       B(R"(300:\e*p<X>x||300:\e*p<Y>Y)")},
      {64, {2, 1, 0, 0, 0, 3, 7, 7, 84, 84}, kLineTrailerTemplate, B(R"(\x03\x0E\x03\x02)")},
      {99,
       {2, 0, 0, 0, 0, 0, 8, 1, 100, 100},
       kGraphicsBeginTemplate,
       B(R"(\e\x12 -14 \e\x12\n-57 )")},
      {113, {2, 0, 0, 0, 0, 0, 8, 1, 100, 100}, kFinalResetTemplate, B(R"(\eE)")},
      {114, {2, 1, 1, 128, 0, 0, 7, 7, 60, 72}, kLineTrailerTemplate, B(R"(\x1E)")},
      {19, {2, 0, 0, 0, 0, 0, 8, 24, 60, 60}, kLineHeaderTemplate, std::string("\x1B*\0<CL>", 7)},
  };
  for (const Case& c : cases) {
    const PrinterValues& v = PrinterTable()[static_cast<std::size_t>(c.printer)].values;
    SCOPED_TRACE(c.printer);
    EXPECT_EQ(v.colours, c.values.colours);
    EXPECT_EQ(v.reverseBits, c.values.reverseBits);
    EXPECT_EQ(v.shiftLeft, c.values.shiftLeft);
    EXPECT_EQ(v.orMask, c.values.orMask);
    EXPECT_EQ(v.addend, c.values.addend);
    EXPECT_EQ(v.doubledByte, c.values.doubledByte);
    EXPECT_EQ(v.bitsPerByte, c.values.bitsPerByte);
    EXPECT_EQ(v.pinsPerPass, c.values.pinsPerPass);
    EXPECT_EQ(v.hResolution, c.values.hResolution);
    EXPECT_EQ(v.vResolution, c.values.vResolution);
    CapturedOutput output;
    DumpState& dump = output.Dump();
    // The values above come straight from the table; the template is read only after a selection,
    // so this also checks that the block is split at the right index.
    SelectPrinter(dump, c.printer);
    EXPECT_EQ(dump.templates[static_cast<std::size_t>(c.which)], c.bytes);
  }
}

TEST(PrinterRecords, SelectingSplitsTheBlockAndResetsTheDump) {
  CapturedOutput output;
  DumpState& dump = output.Dump();
  // Leftovers of an earlier dump: a selection must clear both, or the new dump would start as
  // failed and at the wrong position.
  dump.dumpError = 516;
  dump.positionX = 5;
  // The function takes a record's id, not its index in the table, so the test looks up the id
  // first.
  ASSERT_EQ(SelectPrinterRecord(dump, PrinterTable()[45].id, "LPT2"), 1);
  EXPECT_EQ(dump.dumpError, 0);
  EXPECT_EQ(dump.positionX, 0);
  EXPECT_EQ(dump.output.portName, "LPT2");
  EXPECT_EQ(dump.record.pinsPerPass, 24);
  EXPECT_EQ(dump.templates[kInitTemplate], B(R"(\e@\r)"));
  EXPECT_EQ(dump.templates[kPositionTemplate], B(R"(15:\eg\el<XC>||15:\eA\x04<YF>)"));
  EXPECT_EQ(dump.templates[kFinalResetTemplate], "");

  EXPECT_EQ(SelectPrinterRecord(dump, 0, "LPT1"), 0);
  EXPECT_EQ(dump.dumpError, kDumpNoRecord);
  // A port name that is too long does not make the selection fail: the 50 letters are cut to 39.
  EXPECT_NE(SelectPrinterRecord(dump, PrinterTable()[0].id, std::string(50, 'L')), 0);
  EXPECT_EQ(dump.output.portName.size(), 39u);
}

TEST(TemplateNotation, DecodesEscapesAndKeepsOtherCharacters) {
  EXPECT_EQ(DecodeTemplateNotation(R"(\e\r\n\f\\)"), std::string("\x1B\r\n\f\\"));
  // The explicit length 3 keeps the leading NUL. The row also shows that hexadecimal digits are
  // read in either case, as in \x1c and \xFF.
  EXPECT_EQ(DecodeTemplateNotation(R"(\x00\x1c\xFF)"), std::string("\0\x1C\xFF", 3));
  // Decoding leaves placeholders alone; they are expanded only when the template is sent.
  EXPECT_EQ(DecodeTemplateNotation(R"(@MA <X>;)"), "@MA <X>;");
}

TEST(MulDivRound, RoundsHalvesAwayFromZeroInSixteenBits) {
  struct Case {
    int a, b, c, expected;
  };
  // Halves go away from zero on both sides: 7 / 2 = 3.5 gives 4, and -3.5 gives -4. The product
  // needs more than 16 bits (576 * 1000 / 640 = 900), and only the result is cut to a signed
  // 16-bit value: 40000 becomes -25536.
  const Case cases[] = {
      {7, 1, 2, 4},          {-7, 1, 2, -4},
      {576, 1000, 640, 900}, {360, 1000, 350, 1029},
      {800, 72, 100, 576},   {5, 1, 3, 2},
      {4, 1, 3, 1},          {7, 1, -2, -4},
      {300, 100, 100, 300},  {40000, 1, 1, 40000 - 65536},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
  }
}

TEST(TemplateInterpreter, ExpandsPlaceholders) {
  struct Case {
    const char* notation;
    int columnCount;
    int lineBytes;
    std::string expected;
  };
  // L sends two bytes, low first: 360 is 0x0168, so 0x68 0x01. H sends the high byte first, C only
  // the low byte, a digit pads with zeros to that width, and F sends as many line feeds as the
  // value. <P> is lineBytes * bitsPerByte / pinsPerPass, here 480 * 8 / 6 = 640. In "<<C>" the
  // result fits reading the second '<' as the letter: its code 60, sent as one byte, is '<' again.
  const Case cases[] = {
      {R"(\eK<CL>)", 360, 0, B(R"(\eK\x68\x01)")},
      {R"(\eN\eS<C4>)", 360, 0, B(R"(\eN\eS0360)")},
      {R"(<C>)", 0, 0, "0"},
      {R"(<CA>)", 123, 0, "123"},
      {R"(<C0>)", 7, 0, "7"},
      {R"(\e<<C>)", 0, 0, B(R"(\e<)")},
      {R"(\e<cl>)", 360, 0, B(R"(\e\x68\x01)")},
      {R"(\eI<CH>)", 0x1234, 0, B(R"(\eI\x12\x34)")},
      {R"(<CC>)", 0x1234, 0, B(R"(\x34)")},
      {R"(\e*b<W>W)", 0, 113, B(R"(\e*b113W)")},
      {R"(<W2>)", 0, 5, "05"},
      {R"(<P>)", 0, 480, "640"},  // 480 bytes of 8 bits for 6 pins
      {R"(<R>|<H>|<V>)", 0, 0, "120|120|144"},
      {R"(<CF>)", 3, 0, "\n\n\n"},
      {R"(<C5xyz>!)", 42, 0, "00042!"},  // text after the format is skipped
      {R"(a<Q>b)", 0, 0, "a81b"},        // any other letter: its own code, in decimal
      // A '<' that opens no placeholder is the printer's own byte.
      {R"(\e<)", 0, 0, B(R"(\e<)")},
      {R"(a<b)", 0, 0, "a<b"},
      {R"(<>x)", 0, 0, "<>x"},
      {R"(<C)", 5, 0, "<C"},
      {R"(<<C>)", 0, 0, "<"},
  };
  for (const Case& c : cases) {
    CapturedOutput output;
    DumpState& dump = output.Dump();
    // Set by hand so that the placeholders have distinct values to show: 8 bits per byte, 6 pins
    // per pass, and resolutions of 120 across and 144 down.
    dump.record = {2, 0, 0, 0, 0, 0, 8, 6, 120, 144};
    dump.columnCount = c.columnCount;
    dump.lineBytes = c.lineBytes;
    SendTemplate(dump, B(c.notation));
    EXPECT_EQ(output.Bytes(), c.expected) << c.notation;
    // A '<' that opens no placeholder must not count as a bad format, or printers that use that
    // byte in their commands could not be driven.
    EXPECT_EQ(dump.dumpError, 0) << c.notation;
  }
}

TEST(TemplateInterpreter, AnUndefinedFormatSendsNothingAndFailsTheDump) {
  CapturedOutput output;
  DumpState& dump = output.Dump();
  dump.lineBytes = 4;
  // The byte 0x1C stands before the bad placeholder and is accepted first, so an empty output
  // means that bytes already waiting in the buffer are held back too.
  SendTemplate(dump, B(R"(\x1C<WB>)"));
  EXPECT_EQ(dump.dumpError, kDumpBadPlaceholder);
  EXPECT_EQ(output.Bytes(), "");  // nothing more is written once the dump has failed
}

// Only the one record with an undefined format is refused; every other record of the table
// sends all its templates.
TEST(TemplateInterpreter, EveryRecordButOneCanBeSent) {
  // The check runs on the whole record before anything is sent, so a print can be refused without
  // a half-sent command reaching the printer.
  for (int printer = 0; printer < kPrinterTableCount; ++printer) {
    CapturedOutput output;
    DumpState& dump = output.Dump();
    testing::SelectPrinter(dump, printer);
    EXPECT_EQ(RecordCanBeSent(dump), printer != 85) << printer;
  }
  struct Case {
    const char* notation;
    bool sendable;
  };
  // One undefined format is enough to refuse a template: the last row has a good <C> first and is
  // still refused for its <CQ>.
  const Case cases[] = {
      {R"(\eK<CL>)", true}, {R"(\e<)", true},       {R"(<S><T><Z>)", true},
      {R"(<X>)", true},     {R"(\x1C<WB>)", false}, {R"(ok<C>then<CQ>)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(TemplateCanBeSent(B(c.notation)), c.sendable) << c.notation;
}

TEST(TemplateInterpreter, TheTerminatorEndsATemplate) {
  CapturedOutput output;
  DumpState& dump = output.Dump();
  dump.columnCount = 2;
  // The literal is split after \xFF because the following c and d are hexadecimal digits and would
  // be taken into the escape. The length 8 counts both letters after the terminator, so they are
  // really there to be ignored.
  SendTemplate(dump, std::string("ab<C>\xFF"
                                 "cd",
                                 8));
  EXPECT_EQ(output.Bytes(), "ab2");
}

TEST(TemplateInterpreter, PlanePlaceholdersFollowTheScreenMode) {
  CapturedOutput output;
  DumpState& dump = output.Dump();
  EXPECT_TRUE(SetScreenMode(dump.screen, 16));
  dump.planeCount = 1;
  // <U1> does two things: it sends the plane count of the current screen mode as one digit, and
  // stores it in planeCount. The <S> placeholders below need that stored count.
  SendTemplate(dump, "<U1>U");
  EXPECT_EQ(dump.planeCount, 4);
  for (int plane = 1; plane <= 4; ++plane) {
    dump.currentPlane = plane;
    // S sends V while more planes follow and W for the last, so with four planes the loop gives
    // VVVW. If planeCount had stayed 1, the W would not come at plane 4.
    SendTemplate(dump, "<S>");
  }
  EXPECT_TRUE(SetScreenMode(dump.screen, 6));
  SendTemplate(dump, "<U1>");
  // The output gathers over the whole test: "4U" from the first template, VVVW from the loop, then
  // 2 for mode 6.
  EXPECT_EQ(output.Bytes(), "4UVVVW2");
  EXPECT_EQ(PlaneCountForMode(18), 4);
  EXPECT_EQ(PlaneCountForMode(4), 2);
  EXPECT_EQ(PlaneCountForMode(9), 2);
}

TEST(TemplateInterpreter, PaletteAndImageConfiguration) {
  CapturedOutput output;
  DumpState& dump = output.Dump();
  EXPECT_TRUE(SetScreenMode(dump.screen, 16));
  SendTemplate(dump, "<T>");
  const std::string palette = output.Bytes();
  // Each colour is three components, sent with A, B and C, and then its index with I. Colour 0 is
  // 90, 88, 85 and colour 15 is 4, 4, 6.
  const std::string first = B(R"(\e*v90A\e*v88B\e*v85C\e*v0I\e*v5A\e*v6B\e*v36C\e*v1I)");
  const std::string last = B(R"(\e*v4A\e*v4B\e*v6C\e*v15I)");
  EXPECT_EQ(palette.substr(0, first.size()), first);
  // Checked before the subtraction below, because an unsigned size would wrap round if the palette
  // were shorter than its expected end.
  ASSERT_GE(palette.size(), last.size());
  EXPECT_EQ(palette.substr(palette.size() - last.size()), last);

  CapturedOutput block;
  EXPECT_TRUE(SetScreenMode(block.Dump().screen, 16));
  SendTemplate(block.Dump(), "<Z>");
  // After six leading bytes come two colours with two bytes to a component, high byte first: 0x5A,
  // 0x58, 0x55 are the 90, 88, 85 of colour 0, and 4, 4, 6 those of colour 15. The length is given
  // because the string is full of NUL bytes.
  EXPECT_EQ(block.Bytes(),
            std::string("\0\0\x04\x08\x08\x08\0\x5A\0\x58\0\x55\0\x04\0\x04\0\x06", 18));
  EXPECT_EQ(block.Dump().planeCount, 1);  // only U changes the plane count
}

TEST(TemplateInterpreter, PutDecimalGivesAtLeastTheDigitsAsked) {
  struct Case {
    unsigned n;
    int digits;
    const char* expected;
  };
  // The digit count is a minimum: 12 asked for with one digit is still "12", and 0 asked for with
  // no digits still gives "0".
  const Case cases[] = {
      {0, 0, "0"}, {7, 4, "0007"}, {12, 1, "12"}, {65535, 0, "65535"}, {360, 5, "00360"}};
  for (const Case& c : cases) {
    CapturedOutput output;
    DumpState& dump = output.Dump();
    PutDecimal(dump, c.n, c.digits);
    EXPECT_EQ(output.Bytes(), c.expected);
  }
}

TEST(TemplateInterpreter, PositionSendsSubCommandsWithAUnitCount) {
  struct Case {
    const char* position;
    int x, y;
    std::string expected;
    int positionX, positionY;
  };
  // A number and a colon give the units, and || parts the x command from the y command. The value
  // sent is units * position / 100: 720 with x = 50 gives 360. An axis at 0 sends nothing. A
  // command without its X or Y placeholder is still sent, but its recorded position stays 0, as
  // with "8:" in the third row.
  const Case cases[] = {
      {R"(300:\e*p<X>x||300:\e*p<Y>Y)", 100, 100, B(R"(\e*p300x\e*p300Y)"), 300, 300},
      {R"(15:\eg\el<XC>||15:\eA\x04<YF>)", 100, 100,
       B(R"(\eg\el\x0F\eA\x04)") + std::string(15, '\n'), 15, 15},
      {R"(10:<XC>||8:\eA\x08)", 100, 100, B(R"(\x0A\eA\x08)"), 10, 0},
      {R"(300:\e*p<X>x||300:\e*p<Y>Y)", 0, 0, "", 0, 0},
      {R"(300:\e*p<X>x||300:\e*p<Y>Y)", 100, 0, B(R"(\e*p300x)"), 300, 0},
      {R"(\e*p<X>x<Y>Y)", 100, 100, "", 0, 0},  // no unit count: never sent
      {R"(720:\e&a<X>h||720:<Y>V)", 50, 100, B(R"(\e&a360h720V)"), 360, 720},
      {R"(160:\e$<X>||12:\eA\x06)", 100, 100, B(R"(\e$160\eA\x06)"), 160, 0},
      {R"(12:a|12:b)", 100, 100, "a", 0, 0},  // one bar ends the template
      {R"(  7:q<Z>)", 100, 100, "", 0, 0},    // another placeholder clears the count
  };
  for (const Case& c : cases) {
    CapturedOutput output;
    DumpState& dump = output.Dump();
    // The template is set directly, so the rows can hold forms that need not occur in the printer
    // table.
    dump.templates[kPositionTemplate] = B(c.position);
    SendPosition(dump, c.x, c.y);
    EXPECT_EQ(output.Bytes(), c.expected) << c.position << " " << c.x << "," << c.y;
    EXPECT_EQ(dump.positionX, c.positionX) << c.position;
    EXPECT_EQ(dump.positionY, c.positionY) << c.position;
  }
}

TEST(TemplateInterpreter, GraphicsBytesGoThroughTheRecordsTransform) {
  struct Case {
    PrinterValues values;
    unsigned v;
    std::string expected;
  };
  // The steps run in this order: reverse all eight bits, shift left, keep the low byte, then apply
  // the OR mask or the addend. 0x20 reversed is 0x04, shifted 0x08, with 128 set 0x88. The
  // reversal ignores bitsPerByte: 0x40 becomes 0x02 even for a 7-bit record, and with 128 added
  // 0x82. Doubling is decided on the final byte, so 0xC0 is sent twice because it ends as 3.
  const Case cases[] = {
      {{2, 0, 0, 0, 0, 0, 8, 8, 60, 72}, 0xA5, "\xA5"},
      {{2, 1, 0, 0, 0, 0, 8, 8, 60, 72}, 0x01, "\x80"},
      {{2, 1, 0, 0, 0, 0, 8, 8, 60, 72}, 0xC4, "\x23"},
      {{2, 0, 0, 64, 0, 0, 6, 6, 72, 72}, 0x3F, "\x7F"},
      {{2, 1, 0, 0, 63, 0, 6, 6, 144, 72}, 0x00, "?"},
      {{2, 1, 0, 0, 0, 3, 7, 7, 84, 84}, 0xC0, "\x03\x03"},  // reversed to 3, sent twice
      {{2, 1, 0, 0, 0, 3, 7, 7, 84, 84}, 0x00, std::string(1, '\0')},
      {{2, 1, 1, 128, 0, 0, 7, 7, 60, 72}, 0x01, "\x80"},  // 0x80 << 1 is 0x100: low byte
      {{2, 1, 1, 128, 0, 0, 7, 7, 60, 72}, 0x02, "\x80"},
      {{2, 1, 1, 128, 0, 0, 7, 7, 60, 72}, 0x20, "\x88"},
      {{2, 1, 0, 0, 128, 0, 7, 7, 60, 60}, 0x40, "\x82"},
  };
  for (const Case& c : cases) {
    CapturedOutput output;
    DumpState& dump = output.Dump();
    dump.record = c.values;
    PutGraphicsByte(dump, c.v);
    EXPECT_EQ(output.Bytes(), c.expected) << c.v;
  }
}

}  // namespace
}  // namespace marshwick
