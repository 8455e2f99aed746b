#include "Recorder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/timer.h>

// The GUI harness itself: a window can be made, and queued events and timers are delivered.
TEST(Harness, QueuedEventsAndTimersArrive)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "harness");
    frame->Show();

    qbtest::Recorder recorder;
    wxCommandEvent event(wxEVT_BUTTON, 7);
    event.SetInt(42);
    recorder.AddPendingEvent(event);
    EXPECT_EQ(recorder.Count(), 0u);

    bool fired = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { fired = true; });
    timer.StartOnce(20);

    EXPECT_TRUE(qbtest::WaitFor([&] { return fired && recorder.Count() == 1; }));
    EXPECT_EQ(recorder.Last().value, 42);
    frame->Destroy();
}
