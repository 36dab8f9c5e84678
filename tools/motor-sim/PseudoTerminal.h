#pragma once

#include <string>

namespace motorsim {

// The simulator's end of the line: a pseudo-terminal master, plus a descriptor of the
// terminal side that it keeps open itself. Holding the terminal side keeps the tty alive
// between the program's sessions: without it the master reads EIO while nobody has the
// terminal side open, and the raw settings would be lost on the last close.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Creates the pair with a raw 9600 8N1 terminal side; on failure returns false and
    // a message with the system's reason.
    bool open(std::string& error);

    int master() const { return m_master; }
    int terminal() const { return m_terminal; }
    const std::string& path() const { return m_path; }

    // Bytes written to the master that no reader has taken yet.
    int unreadByProgram() const;

    // Closing the master hangs up everyone who has the terminal side open.
    void close();

private:
    int m_master = -1;
    int m_terminal = -1;
    std::string m_path;
};

// A symbolic link to the terminal side that lives as long as this object.
class TerminalLink {
public:
    TerminalLink() = default;
    ~TerminalLink() { remove(); }
    TerminalLink(const TerminalLink&) = delete;
    TerminalLink& operator=(const TerminalLink&) = delete;

    // Replaces an existing symlink at `linkPath`; refuses any other kind of file.
    bool place(const std::string& linkPath, const std::string& target, std::string& error);
    // Removes the link if it still points where we put it (another instance may own it now).
    void remove();

private:
    std::string m_linkPath;
    std::string m_target;
};

} // namespace motorsim
