// Bytes per entry-shaped object: a category "Generic" and eight string properties with typical
// values, as the notes log holds them by the hundred thousand. Measured as the heap growth of
// many such objects (glibc's allocator statistics), so shared texts count once, not per object.
#include "CategoryProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace
{
// Typical field values, made once so that the figures are the library's, not wxString::Format's.
struct Values
{
    explicit Values(int serial)
        : timestamp(wxString::Format("%lld", 1765548000000LL + serial * 1000LL)),
          uid(wxString::Format("7A70-%08X", 0x00100000 + serial)),
          time(wxString::Format("%02d:%02d:%02d", serial / 3600 % 24, serial / 60 % 60, serial % 60)),
          message(wxString::Format("Lamp %d flickers at full, replaced fuse", serial % 97)),
          fixtureId(wxString::Format("%d", 101 + serial % 400))
    {
    }
    wxString timestamp, uid, time, message, fixtureId;
};

class EntryShaped : public qbObjectWithProperties
{
public:
    explicit EntryShaped(const Values& values)
        : m_Generic(this, wxS("Generic")),
          m_Timestamp(this, wxS("Timestamp"), wxPG_LABEL_STRING, Flags, values.timestamp),
          m_Uid(this, wxS("UID"), wxPG_LABEL_STRING, Flags, values.uid),
          m_Date(this, wxS("Date"), wxPG_LABEL_STRING, Flags, wxS("2026-12-12")),
          m_Time(this, wxS("Time"), wxPG_LABEL_STRING, Flags, values.time),
          m_Message(this, wxS("Message"), wxPG_LABEL_STRING, Flags, values.message),
          m_User(this, wxS("User"), wxPG_LABEL_STRING, Flags, wxS("Jan de Vries")),
          m_Show(this, wxS("Show"), wxPG_LABEL_STRING, Flags, wxS("Winter Tour 2026")),
          m_FixtureId(this, wxS("Fixture ID"), wxPG_LABEL_STRING, Flags, values.fixtureId)
    {
        SetTypeName(wxS("Device"));
        for (qbProperty* property : std::initializer_list<qbProperty*>{&m_Generic, &m_Timestamp, &m_Uid, &m_Date, &m_Time,
                                                                       &m_Message, &m_User, &m_Show, &m_FixtureId})
            AddProperty(property);
    }

private:
    static constexpr int Flags = qbPROP_DISABLED | qbPROP_LIST_COLUMN;

    qbCategoryProperty m_Generic;
    qbStringProperty m_Timestamp, m_Uid, m_Date, m_Time, m_Message, m_User, m_Show, m_FixtureId;
};

size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

void BM_BytesPerEntryShapedObject(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    double bytesPerObject = 0;
    for (auto _ : state)
    {
        std::vector<std::unique_ptr<EntryShaped>> objects;
        objects.reserve(count);
        const size_t before = HeapInUse();
        for (int i = 0; i < count; ++i)
        {
            objects.push_back(std::make_unique<EntryShaped>(Values(i)));
            // The list views ask every row for its column texts.
            benchmark::DoNotOptimize(objects.back()->GetColumnText(0));
        }
        bytesPerObject = double(HeapInUse() - before) / count;
    }
    state.counters["bytes_per_object"] = bytesPerObject;
    state.counters["sizeof_object"] = sizeof(EntryShaped);
}
BENCHMARK(BM_BytesPerEntryShapedObject)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// What a log load pays per entry: building the object and its properties, while the entries read
// before it are kept. (Texts go with their last holder, so objects built and dropped one at a time
// make their texts anew each time.)
void BM_BuildEntryShapedObject(benchmark::State& state)
{
    const Values values(1);
    const EntryShaped kept(values);
    for (auto _ : state)
    {
        EntryShaped object(values);
        benchmark::DoNotOptimize(&object);
    }
}
BENCHMARK(BM_BuildEntryShapedObject);

// What a list view pays per visible cell.
void BM_ColumnText(benchmark::State& state)
{
    EntryShaped object{Values(7)};
    int column = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(object.GetColumnText(column));
        column = (column + 1) % 8;
    }
}
BENCHMARK(BM_ColumnText);

// What sorting by a text column pays per comparison.
void BM_CompareMessages(benchmark::State& state)
{
    EntryShaped a{Values(1)}, b{Values(2)};
    const qbProperty* first = a.FindProperty("GenericMessage");
    const qbProperty* second = b.FindProperty("GenericMessage");
    for (auto _ : state)
        benchmark::DoNotOptimize(first->Compare(second));
}
BENCHMARK(BM_CompareMessages);
} // namespace

BENCHMARK_MAIN();
