#pragma once
// A named pipe with no writer, which blocks for good whoever opens it to read,
// and a bound on how long a piece of work may take: a reader that would block
// fails the test instead of hanging it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NorvTest
{
	class NamedPipe
	{
	public:
		explicit NamedPipe(std::filesystem::path aPath) : myPath(std::move(aPath))
		{
			std::filesystem::create_directories(myPath.parent_path());
			myIsMade = ::mkfifo(myPath.c_str(), 0600) == 0;
		}
		// A reader stuck opening the pipe is let go: a writer's open releases it, the
		// close ends its read.
		~NamedPipe()
		{
			if (const int someWriter = ::open(myPath.c_str(), O_WRONLY | O_NONBLOCK); someWriter >= 0)
				::close(someWriter);
		}
		NamedPipe(const NamedPipe&) = delete;
		NamedPipe& operator=(const NamedPipe&) = delete;

		bool IsMade() const { return myIsMade; }
		const std::filesystem::path& Path() const { return myPath; }

	private:
		std::filesystem::path myPath;
		bool myIsMade = false;
	};

	constexpr std::chrono::seconds BLOCKED_AFTER{ 10 };

	// Runs aWork on a thread of its own; false when it has not ended within
	// BLOCKED_AFTER (the thread is then left behind). aWork must own what it uses.
	inline bool EndsInTime(std::function<void()> aWork)
	{
		auto someEnd = std::make_shared<std::promise<void>>();
		std::future<void> someEnded = someEnd->get_future();
		std::thread([someEnd, someWork = std::move(aWork)] {
			someWork();
			someEnd->set_value();
		}).detach();
		return someEnded.wait_for(BLOCKED_AFTER) == std::future_status::ready;
	}
}
