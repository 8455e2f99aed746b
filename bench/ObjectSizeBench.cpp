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
class EntryShaped : public qbObjectWithProperties
{
public:
    explicit EntryShaped(int serial)
        : m_Generic(this, "Generic"),
          m_Timestamp(this, "Timestamp", wxPG_LABEL_STRING, Flags, wxString::Format("%lld", 1765548000000LL + serial * 1000LL)),
          m_Uid(this, "UID", wxPG_LABEL_STRING, Flags, wxString::Format("7A70-%08X", 0x00100000 + serial)),
          m_Date(this, "Date", wxPG_LABEL_STRING, Flags, "2026-12-12"),
          m_Time(this, "Time", wxPG_LABEL_STRING, Flags, wxString::Format("%02d:%02d:%02d", serial / 3600 % 24, serial / 60 % 60, serial % 60)),
          m_Message(this, "Message", wxPG_LABEL_STRING, Flags, wxString::Format("Lamp %d flickers at full, replaced fuse", serial % 97)),
          m_User(this, "User", wxPG_LABEL_STRING, Flags, "Jan de Vries"),
          m_Show(this, "Show", wxPG_LABEL_STRING, Flags, "Winter Tour 2026"),
          m_FixtureId(this, "Fixture ID", wxPG_LABEL_STRING, Flags, wxString::Format("%d", 101 + serial % 400))
    {
        SetTypeName("Device");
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
            objects.push_back(std::make_unique<EntryShaped>(i));
            // The list views ask every row for its column texts.
            benchmark::DoNotOptimize(objects.back()->GetColumnText(0));
        }
        bytesPerObject = double(HeapInUse() - before) / count;
    }
    state.counters["bytes_per_object"] = bytesPerObject;
    state.counters["sizeof_object"] = sizeof(EntryShaped);
}
BENCHMARK(BM_BytesPerEntryShapedObject)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
