/*
 * Checks how qbObjectWithReference delivers events to handlers registered with AddReference. The
 * handlers are qbtest::Recorder objects that keep each event's type, sender, client data, value,
 * text and id. The cases cover duplicates and delivery order, removal results, lists changed
 * during delivery, the deletion notice, queued delivery and creation by class name. In each case
 * the recorders are declared before the object, so they are still alive when its destructor
 * notifies them.
 */
#include "ObjectWithReference.h"

#include "Recorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// An event type used only by these tests, so that events the tests send can be told apart from
// qbEVT_OBJECT_DELETED.
wxDEFINE_EVENT(TEST_EVENT, wxCommandEvent);

// A derived class whose Notify swallows everything: the destruction notice must still arrive.
class Silent : public qbObjectWithReference
{
public:
    // Every call here is discarded, so whatever a recorder receives from a Silent object has not
    // passed through this override.
    void Notify(wxEventType, void*, int, const wxString&) override {}
};

// Each recorder notes its own position in a shared log, to check the delivery order.
struct Ordered
{
    std::vector<int> log;
    // Handler i appends i to log, so log lists the handlers in the order they were reached.
    qbtest::Recorder handlers[3];
    Ordered()
    {
        for (int i = 0; i < 3; ++i)
            handlers[i].onEvent = [this, i](const qbtest::RecordedEvent&) { log.push_back(i); };
    }
};
} // namespace

TEST(ObjectWithReference, NotifiesEachHandlerOnceInRegistrationOrder)
{
    Ordered ordered; // handlers outlive the object, which notifies them as it dies
    qbObjectWithReference object;
    // Handler 2 is registered twice, first and third; the expected log {2, 0, 1} shows that the
    // repeat is dropped and the first position kept.
    object.AddReference(&ordered.handlers[2]);
    object.AddReference(&ordered.handlers[0]);
    object.AddReference(&ordered.handlers[2]);
    object.AddReference(&ordered.handlers[1]);
    int data = 0;
    // Delivery is immediate: the log is checked as soon as this call returns.
    object.Notify(TEST_EVENT, &data, 42, "text");

    EXPECT_EQ(ordered.log, (std::vector<int>{2, 0, 1}));
    const qbtest::RecordedEvent& event = ordered.handlers[0].Last();
    EXPECT_EQ(event.type, TEST_EVENT);
    EXPECT_EQ(event.sender, &object);
    EXPECT_EQ(event.clientData, &data);
    EXPECT_EQ(event.value, 42);
    EXPECT_EQ(event.text, "text");
    // Notify takes no id, and the events it sends carry wxID_ANY.
    EXPECT_EQ(event.id, wxID_ANY);
}

TEST(ObjectWithReference, RemovingReportsWhetherTheHandlerWasRegistered)
{
    qbtest::Recorder registered, stranger;
    qbObjectWithReference object;
    object.AddReference(&registered);
    // Neither an unknown handler nor null is in the list, so both removals report false and the
    // one registration stays.
    EXPECT_FALSE(object.RemoveReference(&stranger));
    EXPECT_FALSE(object.RemoveReference(nullptr));
    EXPECT_EQ(object.GetHandlers().GetCount(), 1u);
    EXPECT_TRUE(object.RemoveReference(&registered));
    EXPECT_FALSE(object.RemoveReference(&registered));

    object.AddReference(&registered);
    object.AddReference(&stranger);
    object.RemoveAllReferences();
    object.Notify(TEST_EVENT, nullptr, 0, "");
    EXPECT_EQ(registered.Count() + stranger.Count(), 0u);
}

TEST(ObjectWithReference, HandlersMayChangeTheRegistrationsWhileHandling)
{
    qbtest::Recorder leaving, staying, late;
    qbObjectWithReference object;
    // Runs during the first delivery and changes the very list that Notify is walking.
    leaving.onEvent = [&](const qbtest::RecordedEvent&) {
        object.RemoveReference(&leaving);
        object.RemoveReference(&staying); // removed meanwhile: still gets this one
        object.AddReference(&late);       // added meanwhile: does not
    };
    object.AddReference(&leaving);
    object.AddReference(&staying);

    // The first event goes to the handlers registered when Notify began: staying gets it although
    // it was just removed, and late does not.
    object.Notify(TEST_EVENT, nullptr, 1, "");
    EXPECT_EQ(leaving.Count(), 1u);
    EXPECT_EQ(staying.Count(), 1u);
    EXPECT_EQ(late.Count(), 0u);

    // The second event sees the list as the handler left it, so only late receives it.
    object.Notify(TEST_EVENT, nullptr, 2, "");
    EXPECT_EQ(leaving.Count(), 1u);
    EXPECT_EQ(staying.Count(), 1u);
    EXPECT_EQ(late.Count(), 1u);
}

TEST(ObjectWithReference, AnnouncesItsDestructionEvenWhenNotifyIsOverridden)
{
    qbtest::Recorder first, second;
    auto object = std::make_unique<Silent>();
    // The address is kept as a number because the object is gone by the time it is compared.
    const auto identity = reinterpret_cast<uintptr_t>(object.get());
    object->AddReference(&first);
    object->AddReference(&second);
    // A receiver may unregister from the dying object.
    first.onEvent = [&](const qbtest::RecordedEvent& event) {
        // The sender is the dying object; first removes itself from its list while the deletion
        // notice is being delivered.
        static_cast<qbObjectWithReference*>(event.sender)->RemoveReference(&first);
    };
    object->Notify(TEST_EVENT, nullptr, 0, ""); // swallowed by the override
    // The destructor sends qbEVT_OBJECT_DELETED to both recorders; second still gets it even
    // though first changed the list during delivery.
    object.reset();

    for (const qbtest::Recorder* handler : {&first, &second})
    {
        ASSERT_EQ(handler->Count(), 1u);
        EXPECT_EQ(handler->Last().type, qbEVT_OBJECT_DELETED);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(handler->Last().sender), identity);
        EXPECT_EQ(handler->Last().clientData, nullptr);
        // The deletion notice carries null client data, the value -1 and an empty text.
        EXPECT_EQ(handler->Last().value, -1);
        EXPECT_EQ(handler->Last().text, "");
    }
}

TEST(ObjectWithReference, PostNotifyDeliversLater)
{
    qbtest::Recorder first, second;
    qbObjectWithReference object;
    object.AddReference(&first);
    object.AddReference(&second);
    int data = 0;
    object.PostNotify(TEST_EVENT, &data, 7, "queued");
    // PostNotify only queues the event, so nothing has been delivered when it returns.
    EXPECT_EQ(first.Count() + second.Count(), 0u);

    ASSERT_TRUE(qbtest::WaitFor([&] { return first.Count() == 1 && second.Count() == 1; }));
    // Pumps on after both events have arrived, so that a second delivery to either recorder would
    // raise its count above one.
    qbtest::Pump(20);
    for (const qbtest::Recorder* handler : {&first, &second})
    {
        ASSERT_EQ(handler->Count(), 1u);
        EXPECT_EQ(handler->Last().type, TEST_EVENT);
        EXPECT_EQ(handler->Last().sender, &object);
        EXPECT_EQ(handler->Last().clientData, &data);
        EXPECT_EQ(handler->Last().value, 7);
        EXPECT_EQ(handler->Last().text, "queued");
    }
}

TEST(ObjectWithReference, IsCreatedByClassName)
{
    // wxCreateDynamicObject returns null when no class of that name is registered with wx's
    // runtime type information.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject("qbObjectWithReference"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(wxCLASSINFO(qbObject)));
}
