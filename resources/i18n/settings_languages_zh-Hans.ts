<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>请至少加上 Ctrl、Alt 或 Super 再加一个键</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>按需添加或移除语言对。绑定按键 → 按下快捷键 → 保存。快捷键全局生效（请先选中文本）。替换文本需要辅助功能权限。</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>添加语言对</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Alt + 右键翻译菜单</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>其他程序已占用此快捷键，因此它在这里不起作用。请通过“绑定按键”选择其他按键。</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>自动替换为译文</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>行为</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>绑定按键</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>为语言对 %d 绑定按键</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>绑定按键</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>取消</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>已捕获 %@。点击“保存”以保留。</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>经典翻译窗口大小</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>清除</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>清除语言对 %d 的快捷键</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>已设置自定义提示词</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>删除</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>删除%@词汇表</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>双击快捷键时同时打开窗口</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>下载</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>下载%@词汇表</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>正在下载</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>正在下载%@词汇表</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>正在下载%@词汇表…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>启用语言对 %d</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>启用此语言对</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>词汇表源语言：%@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>词汇表目标语言：%@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>快捷键</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>快捷键总是打开带有“拷贝”按钮的翻译窗口——所选文本不会被替换。</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>语言对 %d 的快捷键：%@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>信息</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>语言对与快捷键（最多 %lld 个）</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>正在监听…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>需要辅助功能权限。普通右键单击不受影响。</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>无数据</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>未设置</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>打开文本翻译</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>打开翻译窗口</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>正在准备%@词汇表…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>请按下快捷键（需包含 Ctrl / Alt / Super）</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>按一次替换所选文本；1 秒内按两次则替换并同时打开翻译窗口。单次按下会等待约 1 秒再执行。</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>移除语言对 %d</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>移除此语言对</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>重试</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>重新下载%@词汇表</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>保存</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>Velarix 无法读取的已保存语言对未列入此列表。设置文件原样的副本保存在“%@”。</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>设置提示词</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>为语言对 %d 设置提示词</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>快捷键</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>快捷键已清除——点击“保存”，或输入新的组合</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>语言对 %d 的源语言：%@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>语言对 %d 的目标语言：%@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>文本输入窗口无需辅助功能权限即可翻译输入或粘贴的文本。两个窗口的大小分别保存。</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>此快捷键已被使用。</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>翻译结果弹窗大小</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>翻译窗口</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>翻译词汇表</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>使用自定义提示词</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>为语言对 %d 使用自定义提示词</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>在设置提示词前使用默认文本</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>我们还建议为您的语言对下载词典。它们能帮助离线引擎更准确、更一致地翻译术语。</translation>
    </message>
  </context>
</TS>
