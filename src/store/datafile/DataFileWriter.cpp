// SPDX-License-Identifier: MIT
#include "store/datafile/DataFileWriter.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <variant>

#include "store/ItemBounds.h"
#include "store/datafile/DataFileFields.h"
#include "store/datafile/DataFileFormat.h"

namespace store {
namespace {

// The buffer goes to the sink in pieces of about this size, so a large file is never held
// twice in memory.
constexpr size_t kFlushSize = 1 << 20;

}  // namespace

// The writer keeps references to the settings, counter and sink, so all three must outlive it;
// `now` is the day against which ItemsToWrite picks the items a save keeps.
DataFileWriter::DataFileWriter(const settings::Settings& settings, double now, RecoveryCounter& counter, ByteSink& sink)
    : settings_(settings), now_(now), counter_(counter), sink_(sink) {
  // The extra quarter leaves room for the record that takes the buffer past kFlushSize before
  // FlushIfFull sends it on, so that record usually fits without a reallocation.
  buffer_.reserve(kFlushSize + kFlushSize / 4);
}

WriteOutcome DataFileWriter::WriteTree(const TChannelTree& tree) {
  // Both are reset so one writer can write more than one tree without counts or bytes from an
  // earlier call adding up.
  outcome_ = WriteOutcome();
  buffer_.clear();
  const TTreeNodeExt* root = tree.RootNode();
  uint64_t items = 0;
  // The survey runs before any byte is buffered, because the item total must come before the
  // records and a too-deep tree must leave the sink untouched.
  for (size_t i = 0; i < root->ChildCount(); ++i) Survey(root->Child(i), 1, items);
  if (outcome_.tooDeep) {
    outcome_.failed = true;
    return outcome_;
  }
  // The placeholder has the length of HeaderText, so the header is overwritten in place once
  // nodeCount is known, with WriteAt(0, …) in the save or replace() in SerializeChannelTree.
  buffer_.append(datafile::kHeaderPlaceholder);
  buffer_.append(datafile::kLineEnd);
  WriteItemTotal(items);
  for (size_t i = 0; i < root->ChildCount(); ++i) WriteNode(root->Child(i), 1);
  // This last flush sends whatever stayed below kFlushSize; a refused write sets failed.
  Flush();
  // The total was counted before the walk; a walk that wrote another number of items
  // would leave a file that its own loader refuses.
  if (outcome_.itemCount != items) outcome_.failed = true;
  return outcome_;
}

// Walks the tree as WriteNode does, counting the items a save keeps and looking for a
// node the loader could not place.
void DataFileWriter::Survey(const TTreeNodeExt* node, int depth, uint64_t& items) {
  if (depth > datafile::kMaxDepth) {
    // Only the first overflow names a group, since tooDeep is still false then. A node at depth
    // kMaxDepth + 1 names its parent, the group at kMaxDepth.
    if (!outcome_.tooDeep && node->Parent() != nullptr) outcome_.tooDeepGroup = node->Parent()->Caption();
    outcome_.tooDeep = true;
    return;
  }
  // The same StoredKind test as WriteNode makes both walks agree on which nodes are channels; a
  // channel without data counts no items, and WriteChannel writes none for it either.
  if (IsChannelKind(StoredKind(node->Kind())) && node->Data() != nullptr) {
    // WriteChannel asks ItemsToWrite again with the same settings_ and now_; if the two answers
    // differed, the item count check in WriteTree would mark the save failed.
    for (const bool written : ItemsToWrite(*node->Data(), settings_, now_)) items += written ? 1 : 0;
  }
  // The raw Kind() decides recursion here and in WriteNode, so both walks visit the same nodes.
  if (node->Kind() == NodeKind::kGroup) {
    for (size_t i = 0; i < node->ChildCount(); ++i) Survey(node->Child(i), depth + 1, items);
  }
}

void DataFileWriter::WriteItemTotal(uint64_t items) {
  // Not a node: the header does not count it.
  Flag(1, datafile::kItemTotalKind);
  // Number leaves out zero, so an empty tree writes only the flag line and record end for the
  // total.
  Number(datafile::kItemTotalKey, static_cast<int64_t>(items));
  buffer_.append(datafile::kRecordEnd);
  buffer_.append(datafile::kLineEnd);
}

void DataFileWriter::WriteNode(const TTreeNodeExt* node, int depth) {
  // Each node on its own: one that cannot be written costs itself, not the rest.
  try {
    const NodeKind kind = StoredKind(node->Kind());
    if (kind == NodeKind::kGroup) {
      WriteGroup(node, depth);
    } else if (kind == NodeKind::kSearch) {
      WriteSearchItem(node, depth);
    } else if (IsChannelKind(kind)) {
      WriteChannel(node, depth);
    }
  } catch (const std::exception&) {
    // The exception stops here so the walk goes on with this node's children and siblings;
    // WriteTree still reports the failure.
    outcome_.failed = true;
  }
  // Together with the flush in WriteItem, this keeps the buffer near kFlushSize even for a channel
  // with many items.
  FlushIfFull();
  if (node->Kind() == NodeKind::kGroup) {
    for (size_t i = 0; i < node->ChildCount(); ++i) WriteNode(node->Child(i), depth + 1);
  }
}

void DataFileWriter::WriteGroup(const TTreeNodeExt* node, int depth) {
  Flag(depth, NodeKind::kGroup);
  Text("dispname", node->Caption());
  // The `expand` key is written only when the setting keeps expansion and the node is open.
  if (datafile::KeepsExpansion(settings_.TreeOpen) && node->Expanded()) Number("expand", 1);
  EndRecord();
}

void DataFileWriter::WriteSearchItem(const TTreeNodeExt* node, int depth) {
  Flag(depth, NodeKind::kSearch);
  Text("dispname", node->Caption());
  EndRecord();
}

void DataFileWriter::WriteChannel(const TTreeNodeExt* node, int depth) {
  TSiteList* list = node->Data();
  // After the first failure these fields are no longer updated, so they keep naming the channel
  // reached by then.
  if (list != nullptr && !outcome_.failed) {
    outcome_.channelTitle = list->Site.title;
    outcome_.channelLink = list->Site.link;
  }
  // A recovery number of 0 means none yet; the number is taken before the record is written,
  // changing the list in place.
  if (list != nullptr && list->recovery == 0) list->recovery = static_cast<int32_t>(counter_.Next());
  Flag(depth, StoredKind(node->Kind()));
  Text("dispname", node->Caption());
  if (list == nullptr) {
    EndRecord();
    return;
  }
  const TSiteRecord& site = list->Site;
  Text("rdfurl", site.rdfurl);
  Text("imgurl", site.imgurl);
  Text("imgtitle", site.imgtitle);
  Text("imglink", site.imglink);
  Text("title", site.title);
  Text("link", site.link);
  Text("desc", site.desc);
  Text("de_cd", site.de_cd);
  Text("encoded", site.encoded);
  Text("en_cd", site.en_cd);
  Text("creator", site.creator);
  Text("category", site.category);
  Day("modified", site.modified);
  Text("pubdate", site.pubdate);
  for (const datafile::ChannelField& field : datafile::kChannelFields) WriteChannelField(field, *list);
  EndRecord();
  const std::vector<bool> write = ItemsToWrite(*list, settings_, now_);
  for (size_t i = 0; i < list->Count(); ++i) {
    if (write[i]) WriteItem(*list->ItemAt(i), depth);
  }
}

void DataFileWriter::WriteChannelField(const datafile::ChannelField& field, const TSiteList& list) {
  // A credential the keyring holds stays out of the file; its name there is written.
  if (credentialsHeld_ != nullptr && field.key == "authorize" && credentialsHeld_->count(&list) != 0) return;
  std::visit(datafile::Overloaded{
                 [&](datafile::TextMember form) { Text(field.key, list.*form.member); },
                 [&](datafile::DayMember form) { Day(field.key, list.*form.member); },
                 [&]<typename T>(datafile::NumberMember<T> form) { Number(field.key, list.*form.member); },
                 [&](datafile::Unsigned32Member form) { Number(field.key, static_cast<uint32_t>(list.*form.member)); },
             },
             field.member);
}

void DataFileWriter::WriteItem(const TSiteRecord& item, int depth) {
  Flag(depth, NodeKind::kItem);
  Number("read", NumberOf(item.read));
  Text("title", item.title);
  Text("link", item.link);
  Text("desc", item.desc);
  Text("de_cd", item.de_cd);
  Text("encoded", item.encoded);
  Text("en_cd", item.en_cd);
  Text("creator", item.creator);
  Text("category", item.category);
  Text("commurl", item.commurl);
  Number("commnum", item.commnum);
  Text("enclose", item.enclose);
  Text("xmlbase", item.xmlbase);
  Day("modified", item.modified);
  Text("pubdate", item.pubdate);
  Text("mht", item.mht);
  Text("article", item.article);
  // Items end their record without EndRecord, so they add to itemCount, which is checked against
  // the survey, and not to the header's nodeCount.
  buffer_.append(datafile::kRecordEnd);
  buffer_.append(datafile::kLineEnd);
  ++outcome_.itemCount;
  FlushIfFull();
}

void DataFileWriter::Flag(int depth, int kind) {
  buffer_.append("flag:");
  buffer_.append(datafile::FlagValue(depth, kind));
  buffer_.append(datafile::kLineEnd);
}

void DataFileWriter::Text(std::string_view key, std::string_view value) {
  // Empty text writes no line; the key is simply missing from the record.
  if (value.empty()) return;
  buffer_.append(key);
  buffer_.push_back(':');
  datafile::AppendEscaped(buffer_, value);
  buffer_.append(datafile::kLineEnd);
}

void DataFileWriter::Number(std::string_view key, int64_t value) {
  if (value == 0) return;
  // Twenty characters hold any int64_t, the minimum included, so to_chars always fits and
  // result.ptr marks the end of the digits.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(key);
  buffer_.push_back(':');
  buffer_.append(digits, result.ptr);
  buffer_.append(datafile::kLineEnd);
}

void DataFileWriter::Day(std::string_view key, double value) {
  // Zero, NaN and infinity leave the key out.
  if (value == 0 || !std::isfinite(value)) return;
  buffer_.append(key);
  buffer_.push_back(':');
  datafile::AppendDayNumber(buffer_, value);
  buffer_.append(datafile::kLineEnd);
}

void DataFileWriter::EndRecord() {
  buffer_.append(datafile::kRecordEnd);
  buffer_.append(datafile::kLineEnd);
  ++outcome_.nodeCount;
}

void DataFileWriter::FlushIfFull() {
  if (buffer_.size() >= kFlushSize) Flush();
}

void DataFileWriter::Flush() {
  if (buffer_.empty()) return;
  // The buffer is cleared even when the sink refuses it; failed stays set and later bytes still go
  // out.
  if (!sink_.Write(buffer_)) outcome_.failed = true;
  buffer_.clear();
}

std::string SerializeChannelTree(const TChannelTree& tree, const settings::Settings& settings, double now,
                                 RecoveryCounter& counter) {
  StringSink sink;
  DataFileWriter writer(settings, now, counter, sink);
  const WriteOutcome outcome = writer.WriteTree(tree);
  // For a too-deep tree the sink got nothing, so `bytes` starts empty and the replace leaves only
  // the header with a count of 0.
  std::string bytes = std::move(sink.Bytes());
  const std::string header = datafile::HeaderText(outcome.nodeCount);
  bytes.replace(0, header.size(), header);
  return bytes;
}

}  // namespace store
