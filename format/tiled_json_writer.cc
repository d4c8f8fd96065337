/*
 * Writes Tiled's JSON through RapidJSON's pretty printer into a SinkStream, which hands the bytes
 * on in large pieces. End must come last, after the root value is closed.
 */
#include "format/tiled_json_writer.h"

#include <rapidjson/reader.h>

namespace mapper {

TiledJsonWriter::TiledJsonWriter(ByteSink& out) : stream(out), writer(stream) {
  writer.SetIndent(' ', 1);
}

void TiledJsonWriter::Key(std::string_view key) {
  writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

void TiledJsonWriter::String(std::string_view text) {
  writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void TiledJsonWriter::Member(std::string_view key, std::string_view text) {
  Key(key);
  String(text);
}

void TiledJsonWriter::Member(std::string_view key, std::int64_t number) {
  Key(key);
  writer.Int64(number);
}

// A custom property as Tiled writes it, up to its value.
void TiledJsonWriter::Property(std::string_view name, std::string_view type) {
  // The object stays open: the caller writes the value, then EndObject.
  writer.StartObject();
  Member("name", name);
  Member("type", type);
  Key("value");
}

void TiledJsonWriter::IntProperty(std::string_view name, std::int64_t value) {
  Property(name, "int");
  writer.Int64(value);
  writer.EndObject();
}

void TiledJsonWriter::StringProperty(std::string_view name,
                                     std::string_view value) {
  Property(name, "string");
  String(value);
  writer.EndObject();
}

void TiledJsonWriter::Kept(const std::string& json) {
  rapidjson::Reader reader;
  // The reader's events go straight to the writer, so the value is indented for the depth it lands
  // at.
  rapidjson::StringStream in(json.c_str());
  reader.Parse<rapidjson::kParseFullPrecisionFlag>(in, writer);
}

void TiledJsonWriter::End() {
  stream.Put('\n');
  // Nothing else flushes the newline: a SinkStream dropped with bytes in its buffer loses them.
  stream.Flush();
}

}  // namespace mapper
