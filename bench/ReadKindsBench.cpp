// What the choice, address and colour kinds pay to take a value from a text, as an XML load or
// a copy between objects does per property, and how many bytes each kind holds.
#include "ColorProperty.h"
#include "EditEnumProperty.h"
#include "EnumProperty.h"
#include "FileProperty.h"
#include "IpAddressProperty.h"
#include "ObjectWithProperties.h"
#include "SizeCounters.h"
#include "StringProperty.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{
// Labels "Mode 0" to "Mode 15" with values ten times their number, so "Mode 3" carries 30 and
// "Mode 15" carries 150.
wxPGChoices SixteenChoices()
{
    wxPGChoices choices;
    for (int i = 0; i < 16; ++i)
        choices.Add(wxString::Format("Mode %d", i), i * 10);
    return choices;
}

// Reads the texts in turn, so that the property changes at every step.
template <class Property>
void ReadTexts(benchmark::State& state, Property& property, const std::vector<wxVariant>& texts)
{
    size_t at = 0;
    for (auto _ : state)
    {
        property.SetValueFromVariant(texts[at], 0);
        // Cycles through the texts in order: with three texts, `at` runs 0, 1, 2, 0, and so on.
        at = (at + 1) % texts.size();
    }
    // Runs after the timed loop, so reading the final value back is not counted.
    benchmark::DoNotOptimize(property.GetValueAsString());
}

void BM_AddressFromText(benchmark::State& state)
{
    qbIpAddressProperty property(nullptr, "Node IP", wxPG_LABEL_STRING, 0);
    ReadTexts(state, property, {wxVariant("192.168.1.2"), wxVariant("10.0.0.254"), wxVariant("172.16.31.7")});
}
BENCHMARK(BM_AddressFromText);

void BM_ColourFromText(benchmark::State& state)
{
    qbColorProperty property(nullptr, "Beam", wxPG_LABEL_STRING, 0);
    ReadTexts(state, property,
              {wxVariant("(255,128,0)"), wxVariant("(10,20,30)Alpha: 40"), wxVariant("(1,2,3,4)")});
}
BENCHMARK(BM_ColourFromText);

void BM_EnumFromText(benchmark::State& state)
{
    qbObjectWithProperties owner;
    wxPGChoices choices = SixteenChoices();
    qbEnumProperty property(&owner, "Mode", choices, wxPG_LABEL_STRING, 0, 0);
    // range(0) picks what the property stores. With 0 it reads the values 30, 150 and 80; with 1
    // it reads the labels of the same three choices.
    property.m_StoreByLabel = state.range(0) != 0;
    if (property.m_StoreByLabel)
        ReadTexts(state, property, {wxVariant("Mode 3"), wxVariant("Mode 15"), wxVariant("Mode 8")});
    else
        ReadTexts(state, property, {wxVariant("30"), wxVariant("150"), wxVariant("80")});
}
BENCHMARK(BM_EnumFromText)->Arg(0)->Arg(1);

void BM_EditEnumFromText(benchmark::State& state)
{
    wxPGChoices choices = SixteenChoices();
    qbEditEnumProperty property(nullptr, "Mode", choices, wxPG_LABEL_STRING, 0, 0);
    // "30" is a value among the choices, "42" matches no value (all are multiples of ten), and
    // "Mode 15" is a label.
    ReadTexts(state, property, {wxVariant("30"), wxVariant("42"), wxVariant("Mode 15")});
}
BENCHMARK(BM_EditEnumFromText);

void BM_KindSizes(benchmark::State& state)
{
    ReportSizes(state, {{"string", sizeof(qbStringProperty)},
                        {"enum", sizeof(qbEnumProperty)},
                        {"edit_enum", sizeof(qbEditEnumProperty)},
                        {"file", sizeof(qbFileProperty)},
                        {"ip_address", sizeof(qbIpAddressProperty)},
                        {"colour", sizeof(qbColorProperty)}});
}
// A single iteration is enough, since only the size counters matter here.
BENCHMARK(BM_KindSizes)->Iterations(1);
} // namespace

BENCHMARK_MAIN();
