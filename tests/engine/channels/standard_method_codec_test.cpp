#include "engine/channels/standard_method_codec.h"

#include "tests/support/testing.h"

namespace veltram::engine {
namespace {

using Codec = StandardMethodCodec;

QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

struct Golden {
    Envelope envelope;
    QByteArray bytes;
};

std::vector<Golden> goldens() {
    return {
        {Value(), hex("00 00")},
        {Value(true), hex("00 01")},
        {Value(false), hex("00 02")},
        {Value(-2), hex("00 03 feffffff")},
        {Value(qint64(0x1'0000'0002)), hex("00 04 0200000001000000")},
        {Value(1.5), hex("00 06 000000000000 000000000000f83f")},
        {Value(""), hex("00 07 00")},
        {Value("Я💪"), hex("00 07 06 d0af f09f92aa")},
        {Value(QString(QChar(0xfeff)) + QChar(0) + 'a'), hex("00 07 05 efbbbf 00 61")},
        {Value(hex("00ff")), hex("00 08 02 00ff")},
        {Value(QByteArray(253, 'x')), hex("00 08 fd") + QByteArray(253, 'x')},
        {Value(QByteArray(254, 'x')), hex("00 08 fe fe00") + QByteArray(254, 'x')},
        {Value(QByteArray(65535, 'x')), hex("00 08 fe ffff") + QByteArray(65535, 'x')},
        {Value(QByteArray(65536, 'x')), hex("00 08 ff 00000100") + QByteArray(65536, 'x')},
        {Value(std::vector<qint32>()), hex("00 09 00 00")},
        {Value(std::vector<qint32>{1, -1}), hex("00 09 02 00 01000000 ffffffff")},
        {Value(std::vector<qint64>{3}), hex("00 0a 01 0000000000 0300000000000000")},
        {Value(std::vector<double>{-2}), hex("00 0b 01 0000000000 00000000000000c0")},
        {Value(std::vector<float>{1}), hex("00 0e 01 00 0000803f")},
        {Value(Value::List{"ab", 1.0}), hex("00 0c 02 07026162 06 000000000000f03f")},
        {Value(Value::Map{{"b", Value::List()}, {1, Value()}}),
         hex("00 0d 02 070162 0c00 0301000000 00")},
        {MethodError{"E"}, hex("01 070145 00 00")},
        {MethodError{"E", "м", true}, hex("01 070145 0702d0bc 01")},
        {NotImplemented(), {}},
    };
}

TEST(StandardMethodCodec, EveryValueAndEnvelopeHasItsExactBytes) {
    for (const auto& [envelope, bytes] : goldens()) {
        SCOPED_TRACE(bytes.left(24).toHex().toStdString());
        EXPECT_EQ(Codec::encodeEnvelope(envelope), bytes);
        EXPECT_TRUE(Codec::decodeEnvelope(bytes) == envelope);
    }
}

TEST(StandardMethodCodec, CallIsItsMethodAndArgumentsAlignedAsOneMessage) {
    const MethodCall call{"set", 1.5};
    const QByteArray bytes = hex("0703736574 06 0000 000000000000f83f");
    EXPECT_EQ(Codec::encodeMethodCall(call), bytes);
    EXPECT_TRUE(Codec::decodeMethodCall(bytes) == call);
    for (const char* malformed : {"", "01 00", "070161", "070161 00 00"})
        EXPECT_THROW(Codec::decodeMethodCall(hex(malformed)), FormatError) << malformed;
}

TEST(StandardMethodCodec, EveryTruncationIsAFormatError) {
    for (const auto& [envelope, bytes] : goldens()) {
        for (qsizetype size = 1; size < qMin<qsizetype>(bytes.size(), 300); ++size)
            EXPECT_THROW(Codec::decodeEnvelope(bytes.left(size)), FormatError);
    }
}

TEST(StandardMethodCodec, MalformedBytesAreAFormatError) {
    const std::pair<const char*, QByteArray> cases[] = {
        {"unknown envelope", hex("02 00")},
        {"unknown type", hex("00 0f")},
        {"bytes after the end", hex("00 00 00")},
        {"code that is no string", hex("01 00 00 00")},
        {"message that is no string", hex("01 070145 01 00")},
        {"invalid UTF-8", hex("00 07 02 c328")},
        {"unfinished UTF-8", hex("00 07 01 d0")},
        {"huge list", hex("00 0c ff ffffffff 00")},
        {"huge array", hex("00 0a ff ffffffff 00")},
        {"bottomless nesting", hex("00") + hex("0c01").repeated(200'000) + hex("00")},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_THROW(Codec::decodeEnvelope(bytes), FormatError) << name;
}

TEST(StandardMethodCodec, WritesNoDeeperNestingThanItReads) {
    // Each puts the value and its bytes inside one more list or map.
    using Wrap = void (*)(Value&, QByteArray&);
    const std::pair<const char*, Wrap> wrappers[] = {
        {"list items",
         [](Value& value, QByteArray& bytes) {
             value = Value::List{std::move(value)};
             bytes.prepend(hex("0c01"));
         }},
        {"map values",
         [](Value& value, QByteArray& bytes) {
             value = Value::Map{{Value(), std::move(value)}};
             bytes.prepend(hex("0d01 00"));
         }},
        {"map keys",
         [](Value& value, QByteArray& bytes) {
             value = Value::Map{{std::move(value), Value()}};
             bytes = hex("0d01") + bytes + hex("00");
         }},
    };
    for (const auto& [name, wrap] : wrappers) {
        for (const int depth : {Codec::maxDepth, Codec::maxDepth + 1}) {
            SCOPED_TRACE(testing::Message() << name << " " << depth);
            Value value = true;
            QByteArray bytes = hex("01");
            for (int level = 0; level < depth; ++level)
                wrap(value, bytes);
            bytes.prepend(hex("00"));
            if (depth <= Codec::maxDepth) {
                EXPECT_EQ(Codec::encodeEnvelope(value), bytes);
                EXPECT_TRUE(Codec::decodeEnvelope(bytes) == Envelope(value));
            } else {
                EXPECT_THROW(Codec::encodeEnvelope(value), ArgumentError);
                EXPECT_THROW(Codec::encodeEnvelope(MethodError{"E", {}, value}), ArgumentError);
                EXPECT_THROW(Codec::encodeMethodCall({"m", value}), ArgumentError);
                EXPECT_THROW(Codec::decodeEnvelope(bytes), FormatError);
            }
        }
    }
}

TEST(Value, TypesAreExactAndMissingEntriesAreNull) {
    const Value map = Value::Map{{"rate", 1}, {"id", "a"}};
    EXPECT_EQ(map["id"].as<QString>(), "a");
    EXPECT_EQ(map["rate"].getIf<double>(), nullptr);
    EXPECT_THROW(map["rate"].as<bool>(), FormatError);
    EXPECT_TRUE(map["text"].isNull());
    EXPECT_TRUE(map["id"]["id"].isNull());
}

} // namespace
} // namespace veltram::engine
