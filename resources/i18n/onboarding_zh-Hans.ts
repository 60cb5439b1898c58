<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>不受限制的 AI 翻译</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>启动后，Velarix 在面板的系统托盘中运行。点击图标即可打开设置、翻译窗口等。如果没有系统托盘，再次启动 Velarix 即可打开设置。</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>上一页</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>编辑</translation>
    </message>
    <message>
      <source>File</source>
      <translation>文件</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>知道了</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>授予辅助功能权限，Velarix 才能为你读取所选内容并粘贴译文。一次授权——所有快捷键、所有应用。</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>选中文本，按下快捷键，它就会在你输入的位置直接换成精炼的译文。</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>安装 Smart、Balanced 或 Fast 离线引擎，在飞机上、火车上以及任何信号中断的地方继续翻译。</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>留意系统托盘图标</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>下一页</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>在线 AI 精准拿捏俚语、长消息和日常文字——让你在任何语言中都表达自然。</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>需要传统翻译器时，随时在翻译窗口中粘贴或输入文字——无需选中文本。</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>想再看一眼？打开浮动结果窗口即可查看、复制和润色——不打断你的工作节奏。</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>一键替换所选内容</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>先看译文，再做决定</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>第 %d 页，共 %d 页</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>系统托盘</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>敏捷的棕色狐狸…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>随时随地翻译——即使离线</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>译文</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>解锁全部功能</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Velarix 设置 → 辅助功能</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>欢迎使用 Velarix</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>随时待命的翻译台</translation>
    </message>
  </context>
</TS>
