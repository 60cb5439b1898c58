<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>关闭</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>已复制</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>复制</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>输入或粘贴文本…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>按 Esc 关闭</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>窗口保持置顶</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>语言</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>无匹配项</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>打开可搜索的语言列表</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>原文</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>搜索或输入自定义…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>源语言</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>源语言：%@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>取消窗口置顶</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>目标语言</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>目标语言：%@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>待翻译文本</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>译文将显示在这里。</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>翻译</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>正在翻译…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>译文</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>翻译窗口</translation>
    </message>
    <message>
      <source>Use “%@”</source>
      <translation>使用“%@”</translation>
    </message>
  </context>
</TS>
