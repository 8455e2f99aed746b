// Cost of the paths that the grid and copies take through multi-value properties: finding a
// property under a child row's full name among many properties, reading a stored element, and
// copying one object's values into another.
#include "CategoryProperty.h"
#include "MultiFloatProperty.h"
#include "MultiIntProperty.h"
#include "ObjectWithProperties.h"
#include "StringProperty.h"
#include "UniverseProperty.h"

#include <benchmark/benchmark.h>

#include <wx/init.h>
#include <wx/xml/xml.h>

#include <memory>
#include <vector>

namespace
{
// Returns the labels "Cell 0" up to "Cell count-1"; a count of 8 gives the eight elements of each
// mix.
wxArrayString ChildNames(int count)
{
    wxArrayString names;
    for (int i = 0; i < count; ++i)
        names.Add(wxString::Format("Cell %d", i));
    return names;
}

// A category of plain texts followed by a category of multi-value properties.
class Head : public qbObjectWithProperties
{
public:
    // Properties are added in a fixed order: General, 20 texts, Looks, multiCount mixes, then
    // Position and Universe, so Universe always comes after every mix.
    explicit Head(int multiCount)
    {
        AddProperty(&general);
        for (int i = 0; i < 20; ++i)
        {
            texts.push_back(std::make_unique<qbStringProperty>(this, wxString::Format("Text %d", i), wxPG_LABEL_STRING, 0));
            AddProperty(texts.back().get());
        }
        AddProperty(&looks);
        for (int i = 0; i < multiCount; ++i)
        {
            mixes.push_back(std::make_unique<qbMultiIntProperty>(this, wxString::Format("Mix %d", i), ChildNames(8), 0));
            AddProperty(mixes.back().get());
        }
        AddProperty(&position);
        AddProperty(&universe);
    }
    qbCategoryProperty general{this, "General"};
    qbCategoryProperty looks{this, "Looks"};
    // Each property lives in its own heap object, so the raw pointers given to AddProperty stay
    // valid when the vector grows.
    std::vector<std::unique_ptr<qbStringProperty>> texts;
    std::vector<std::unique_ptr<qbMultiIntProperty>> mixes;
    qbMultiFloatProperty position{this, "Position", ChildNames(3), 0};
    qbUniverseProperty universe{this, "Universe", 0};
};

void BM_FindPropertyByChildRowName(benchmark::State& state)
{
    Head head(static_cast<int>(state.range(0)));
    // The child row of Universe, the last property added; only the number of mixes before it
    // changes with range(0).
    const wxString lastChild = "LooksUniverse.Universe ID";
    for (auto _ : state)
        benchmark::DoNotOptimize(head.FindProperty(lastChild));
    state.SetComplexityN(state.range(0));
}
// Runs at 4, 16, 64 and 256 mixes, and SetComplexityN lets the library fit a growth curve against
// that count.
BENCHMARK(BM_FindPropertyByChildRowName)->RangeMultiplier(4)->Range(4, 256)->Complexity();

void BM_LoadElementOfEightValues(benchmark::State& state)
{
    // Has no owning object; the mix is only saved and loaded here.
    qbMultiIntProperty mix(nullptr, "Mix", ChildNames(8), 0);
    wxXmlNode category(wxXML_ELEMENT_NODE, "Looks");
    // The element is saved once, so every iteration reads the same stored values.
    mix.SaveToXml(&category);
    for (auto _ : state)
        benchmark::DoNotOptimize(mix.LoadValueFromXml(&category));
}
BENCHMARK(BM_LoadElementOfEightValues);

void BM_CopyValuesFrom(benchmark::State& state)
{
    // Both heads are built with the same count, so each property in one has a counterpart in the
    // other.
    Head from(static_cast<int>(state.range(0)));
    Head to(static_cast<int>(state.range(0)));
    for (auto _ : state)
        to.CopyValuesFrom(&from);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyValuesFrom)->RangeMultiplier(4)->Range(4, 256)->Complexity();
} // namespace

int main(int argc, char** argv)
{
    // Keeps wxWidgets initialised until main returns, which the wxString and XML work needs.
    wxInitializer toolkit;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
