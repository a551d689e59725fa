<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CMixItem</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Full display</source>
        <translation>满格显示</translation>
    </message>
    <message>
        <source>Full display</source>
        <comment>restore button</comment>
        <translation>恢复窗口</translation>
    </message>
    <message>
        <source>Show Tile</source>
        <translation>网格平铺</translation>
    </message>
    <message>
        <source>Show Full</source>
        <translation>全屏显示</translation>
    </message>
    <message>
        <source>Sig switch</source>
        <translation>信号切换</translation>
    </message>
    <message>
        <source>Wnd Trimmer</source>
        <translation>窗口微调</translation>
    </message>
    <message>
        <source>Close All</source>
        <translation>全部清除</translation>
    </message>
</context>
<context>
    <name>CWndProcesserFrameSet</name>
    <message>
        <source>Window trimmer</source>
        <translation>窗口微调</translation>
    </message>
    <message>
        <source>WinPosX[ %1 ]</source>
        <translation>窗口坐标X[ %1 ]</translation>
    </message>
    <message>
        <source>WinPosY[ %1 ]</source>
        <translation>窗口坐标Y[ %1 ]</translation>
    </message>
    <message>
        <source>WinWidth[ %1 ]</source>
        <translation>窗口宽度[ %1 ]</translation>
    </message>
    <message>
        <source>WinHeight[ %1 ]</source>
        <translation>窗口高度[ %1 ]</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>调整</translation>
    </message>
    <message>
        <source>WinPosX</source>
        <translation>窗口坐标X</translation>
    </message>
    <message>
        <source>WinPosY</source>
        <translation>窗口坐标Y</translation>
    </message>
    <message>
        <source>WinWidth</source>
        <translation>窗口宽度</translation>
    </message>
    <message>
        <source>WinHeight</source>
        <translation>窗口高度</translation>
    </message>
    <message>
        <source>%1 minus one</source>
        <translation>%1减一</translation>
    </message>
    <message>
        <source>%1 plus one</source>
        <translation>%1加一</translation>
    </message>
</context>
<context>
    <name>CWndSignalSwitch</name>
    <message>
        <source>Signal switching</source>
        <translation>信号切换</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CUserTree</name>
    <message>
        <source>Signal Source</source>
        <translation>信号源</translation>
    </message>
    <message>
        <source>Set note</source>
        <translation>设置备注</translation>
    </message>
    <message>
        <source>Fully main screen</source>
        <translation>全配置主屏</translation>
    </message>
    <message>
        <source>Single main screen</source>
        <translation>单屏配置主屏</translation>
    </message>
    <message>
        <source>Fully left screen</source>
        <translation>全配置左屏</translation>
    </message>
    <message>
        <source>Fully right screen</source>
        <translation>全配置右屏</translation>
    </message>
    <message>
        <source>Refresh the list</source>
        <translation>刷新列表</translation>
    </message>
</context>
<context>
    <name>CWndSetRemark</name>
    <message>
        <source>Set note</source>
        <translation>设置备注</translation>
    </message>
    <message>
        <source>RemarkName</source>
        <translation>备注名：</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
</context>
</TS>
